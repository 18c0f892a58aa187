// "rate": are you enjoying the game? Yes opens the store's review page and shows the thanks
// panel ("rate_thanks"); no asks for an opinion instead. "opinion": tell us how to do better,
// sent as a support mail.

#include <functional>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/MainPopups.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

// Rows of the translated text; each is passed along with the English words to fall back on.
constexpr int kRateUsRow = 33;
constexpr int kEnjoyingRow = 72;
constexpr int kThanksRow = 73;
constexpr int kOpinionRow = 74;
constexpr int kSendRow = 75;
constexpr int kYesRow = 173;
constexpr int kCloseRow = 319;
constexpr engine::Vec2 kPanelSize{840.0f, 760.0f};

// Puts the round close button by the panel's top right corner: for the 840 by 760 panel the
// position comes to (370, 360). Both windows here share kPanelSize, so one helper fits both; a
// window of another size would need its own position. The button is returned so the caller can
// make it the back button too.
engine::Button& CloseCorner(UIManager& ui, engine::Node& panel, std::function<void()> onClick) {
    return UiKit::MakeButton(panel, "CloseButton", "button_round_violet",
                             {kPanelSize.x * 0.5f - 50.0f, kPanelSize.y * 0.5f - 20.0f},
                             {130.0f, 130.0f}, std::move(onClick), "icon_close");
}

}  // namespace

// Builds the question and the thanks as two full-size groups in one panel, and refresh shows one
// or the other by ui.rateThanksShown. The buttons only call the popup manager; what is visible
// follows from the flags on ui. The closures keep references to ui and to the nodes, so those must
// live as long as the window.
void BuildRateWindow(UIManager& ui, engine::Node& parent) {
    UIWindow& window = MakeWindow(ui, parent, "rate", kPanelSize, "Rate us", kRateUsRow);
    engine::Node& panel = PanelOf(window);
    engine::Node& ask = UiKit::Fill(panel, "Question");
    for (int i = 0; i < 5; ++i) {
        // Five stars 120 apart, from x -240 to 240, so the row is centred on the panel.
        UiKit::PictureBox(ask, "Star_" + std::to_string(i), "star_on",
                          {-240.0f + 120.0f * static_cast<float>(i), 170.0f}, {110.0f, 110.0f});
    }
    UiKit::Label(ask, "Message", "Are you enjoying Orbalune?", {0.0f, 10.0f}, {740.0f, 160.0f},
                 52.0f, "title", kEnjoyingRow, ui.languageManager);
    UiKit::MakeButton(
        ask, "YesButton", "button_gold", {-190.0f, -200.0f}, {330.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_Main_RateUs(); }, {}, "Yes", kYesRow, ui.languageManager);
    UiKit::MakeButton(
        ask, "NoButton", "button_violet", {190.0f, -200.0f}, {330.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_Main_RateUs_No(); }, {}, "No", StringRow::kNo,
        ui.languageManager);
    engine::Node& thanks = UiKit::Fill(panel, "ThanksPanel");
    UiKit::PictureBox(thanks, "Heart", "star_on", {0.0f, 150.0f}, {200.0f, 200.0f});
    UiKit::Label(thanks, "Message", "Thank you for your rating!", {0.0f, -40.0f}, {740.0f, 140.0f},
                 54.0f, "title", kThanksRow, ui.languageManager);
    UiKit::MakeButton(
        thanks, "OkButton", "button_gold", {0.0f, -210.0f}, {360.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_Main_RateUs_Close(); }, {}, "Close", kCloseRow,
        ui.languageManager);
    // The corner button belongs to the panel, not to either group, so it stays through the swap
    // from question to thanks. The back button is this same one, so both ways out run one handler.
    window.backButton =
        &CloseCorner(ui, panel, [&ui] { ui.popups()->OnButton_Main_RateUs_Close(); });
    window.shownWhen = [&ui] { return ui.rateWindowShown; };
    window.refresh = [&ui, &ask, &thanks] {
        // The question must be active exactly when the thanks are not wanted, so equal values mean
        // the groups are out of date: with the question active and rateThanksShown true, both are
        // switched. Otherwise nothing is touched. Only the question is tested, so the two groups
        // must always be switched together.
        if (ask.activeSelf() == ui.rateThanksShown) {
            ask.SetActive(!ui.rateThanksShown);
            thanks.SetActive(ui.rateThanksShown);
        }
    };
    // Starts the groups as opposites. With the question active and no thanks wanted, refresh sees
    // nothing to change and would leave both showing, one over the other.
    thanks.SetActive(false);
}

// Its contents never change after building, so it sets no refresh; only the flag on ui decides
// whether it shows.
void BuildOpinionWindow(UIManager& ui, engine::Node& parent) {
    UIWindow& window =
        MakeWindow(ui, parent, "opinion", kPanelSize, "Contact us", StringRow::kContactUs);
    engine::Node& panel = PanelOf(window);
    UiKit::PictureBox(panel, "Icon", "icon_mail", {0.0f, 160.0f}, {150.0f, 150.0f});
    UiKit::Label(panel, "Message", "Tell us how we can make the game better.", {0.0f, -10.0f},
                 {740.0f, 160.0f}, 48.0f, "title", kOpinionRow, ui.languageManager);
    UiKit::MakeButton(
        panel, "SendButton", "button_gold", {0.0f, -210.0f}, {420.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_Main_Opinion(); }, "icon_mail", "Send", kSendRow,
        ui.languageManager);
    window.backButton =
        &CloseCorner(ui, panel, [&ui] { ui.popups()->OnButton_Main_Opinion_Close(); });
    window.shownWhen = [&ui] { return ui.opinionWindowShown; };
}

}  // namespace orbalune
