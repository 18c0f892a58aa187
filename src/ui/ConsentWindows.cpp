/*
 * Builds three consent popups whose visibility is read from flags on the GameManager or the
 * ATTManager, so nothing here opens or closes them directly. Taps either change the agreement
 * toggles or hand the answer to the owner through GDPRCheckKO, GDPRCheckEU or
 * OnTouchConsentViewOKBtn. The toggles are the one shared state of the Korean window: the buttons
 * write them, the refresh handlers draw them and the confirm button tests them. The handlers keep
 * references to the managers and nodes, which must therefore outlive the windows.
 */
#include "ui/ConsentWindows.h"

#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "services/ATTManager.h"
#include "ui/AudioManager.h"
#include "ui/LanguageManager.h"
#include "ui/MainPopups.h"
#include "ui/PlayWindows.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

constexpr float kPanelWidth = 900.0f;
constexpr float kRowWidth = 800.0f;
constexpr float kRowHeight = 170.0f;
constexpr engine::Vec2 kToggleSize{156.0f, 86.0f};
// Half the row is 400, so the switch is centred at 300 and, being 156 wide, reaches 378, which
// keeps it inside the strip.
constexpr float kToggleX = kRowWidth * 0.5f - 100.0f;
constexpr engine::Color kRowTint{0.55f, 0.45f, 0.85f, 0.45f};

// One agreement: the whole strip ticks or unticks it; the switch shows which.
void BuildAgreementRow(UIManager& ui, engine::Node& panel, GameManager& game, std::size_t index,
                       std::string_view fallback, int row, float y, UIWindow& window) {
    engine::Button& strip =
        UiKit::MakeButton(panel, "Agreement" + std::to_string(index), "panel", {0.0f, y},
                          {kRowWidth, kRowHeight}, [&ui, &game, index] {
                              // Only the stored value flips here. The pictures follow when the
                              // window's refresh next runs, so the toggles stay the single source
                              // of what is shown.
                              game.agreementToggles[index] = !game.agreementToggles[index];
                              ui.PlaySound(UIManager::kPopSound);
                          });
    strip.node().GetComponent<engine::Image>()->color = kRowTint;
    UiKit::TextStyle style;
    // The label is 540 wide around -100, so it ends at 170, clear of the switch that starts at
    // 222.
    engine::Node& label = UiKit::Label(strip.node(), "Label", fallback, {-100.0f, 0.0f},
                                       {kRowWidth - 260.0f, kRowHeight - 16.0f}, 38.0f, style, row,
                                       ui.languageManager);
    label.text->alignment = engine::TextAlignment::MiddleLeft;
    engine::Node& on =
        UiKit::PictureBox(strip.node(), "ToggleOn", "toggle_on", {kToggleX, 0.0f}, kToggleSize);
    engine::Node& off =
        UiKit::PictureBox(strip.node(), "ToggleOff", "toggle_off", {kToggleX, 0.0f}, kToggleSize);
    // Each row wraps the refresh that was there before it. After two rows, the handler of row 1
    // first calls that of row 0, and the first row may find nothing to wrap, hence the test inside
    // the handler.
    auto previous = std::move(window.refresh);
    window.refresh = [&game, &on, &off, index, previous = std::move(previous)] {
        if (previous) {
            previous();
        }
        // Both pictures sit at the same spot, so exactly one of them must be active at a time.
        on.SetActive(game.agreementToggles[index]);
        off.SetActive(!game.agreementToggles[index]);
    };
}

void BuildKoreanWindow(UIManager& ui, engine::Node& parent, GameManager& game) {
    constexpr float kHeight = 1180.0f;
    UIWindow& window = MakeWindow(ui, parent, "gdpr_ko", {kPanelWidth, kHeight}, "Before you play",
                                  StringRow::kConsentTitle);
    // The window reads the flag whenever it is asked, so ending the consent means clearing
    // gdprKoShown in the GameManager, not hiding a node here.
    window.shownWhen = [&game] { return game.gdprKoShown; };
    engine::Node& panel = PanelOf(window);
    UiKit::MakeButton(
        panel, "AgreeAllButton", "button_violet", {0.0f, 380.0f}, {560.0f, 130.0f},
        [&ui, &game] {
            // This ticks the same two toggles the rows use and does not confirm anything; the
            // player still has to press OK.
            game.agreementToggles = {true, true};
            ui.PlaySound(UIManager::kPopSound);
        },
        "icon_check", "Agree to all", StringRow::kAgreeToAll, ui.languageManager);
    BuildAgreementRow(ui, panel, game, 0, "I agree to the Terms of Service (required)",
                      StringRow::kAgreeTerms, 190.0f, window);
    BuildAgreementRow(ui, panel, game, 1,
                      "I agree to the collection and use of personal information (required)",
                      StringRow::kAgreePersonalData, 0.0f, window);
    // The texts agreed to, in the browser.
    UiKit::MakeButton(
        panel, "TermsButton", "button_round_violet", {-200.0f, -160.0f}, {360.0f, 100.0f},
        [&ui] { ui.OpenTermsOfService(); }, {}, "Terms of Service", StringRow::kTermsOfService,
        ui.languageManager);
    UiKit::MakeButton(
        panel, "PrivacyButton", "button_round_violet", {200.0f, -160.0f}, {360.0f, 100.0f},
        [&ui] { ui.OpenPrivacyPolicy(); }, {}, "Privacy Policy", StringRow::kPrivacyPolicy,
        ui.languageManager);
    // The hint starts hidden and appears only after a confirm with a box left unticked.
    engine::Node& hint =
        UiKit::Label(panel, "Hint", "Tick both agreements to go on.", {0.0f, -270.0f},
                     {780.0f, 80.0f}, 38.0f, "body", StringRow::kAgreeBoth, ui.languageManager);
    hint.text->color = UiKit::kTextGold;
    hint.SetActive(false);
    // Once both are ticked there is nothing left to ask for.
    window.refresh = [&game, &hint, rows = std::move(window.refresh)] {
        // The rows' handler is called without a test because both BuildAgreementRow calls above
        // have already set it. Wrapping before the rows were added could leave nothing here to
        // call, and rows added later would run outside this handler.
        rows();
        if (game.agreementToggles[0] && game.agreementToggles[1]) {
            hint.SetActive(false);
        }
    };
    UiKit::MakeButton(
        panel, "ConfirmButton", "button_gold", {0.0f, -420.0f}, {420.0f, 150.0f},
        [&ui, &game, &hint] {
            // With the toggles at true and false, the tap shows the hint, plays the error sound
            // and returns, so GDPRCheckKO is reached only with both ticked.
            if (!game.agreementToggles[0] || !game.agreementToggles[1]) {
                // Nothing is stored until both are ticked; the player is told what is missing.
                hint.SetActive(true);
                if (ui.audioManager != nullptr) {
                    ui.audioManager->ErrorSoundPlay();
                }
                return;
            }
            hint.SetActive(false);
            game.GDPRCheckKO();
        },
        {}, "OK", StringRow::kOk, ui.languageManager);
}

// One tap is the whole answer here: there are no toggles to test, so the accept button goes
// straight to GDPRCheckEU. The two document buttons only open the texts and leave the consent as
// it is.
void BuildEuropeanWindow(UIManager& ui, engine::Node& parent, GameManager& game) {
    constexpr float kHeight = 980.0f;
    UIWindow& window = MakeWindow(ui, parent, "gdpr_eu", {kPanelWidth, kHeight}, "Your privacy",
                                  StringRow::kPrivacyTitle);
    window.shownWhen = [&game] { return game.gdprEuShown; };
    engine::Node& panel = PanelOf(window);
    UiKit::Label(panel, "Message",
                 "Orbalune records how you play to make the game better. Tap I agree to accept "
                 "the Terms of Service and the Privacy Policy.",
                 {0.0f, 170.0f}, {780.0f, 380.0f}, 42.0f, "body", StringRow::kPrivacyText,
                 ui.languageManager);
    UiKit::MakeButton(
        panel, "TermsButton", "button_round_violet", {-200.0f, -90.0f}, {360.0f, 100.0f},
        [&ui] { ui.OpenTermsOfService(); }, {}, "Terms of Service", StringRow::kTermsOfService,
        ui.languageManager);
    UiKit::MakeButton(
        panel, "PrivacyButton", "button_round_violet", {200.0f, -90.0f}, {360.0f, 100.0f},
        [&ui] { ui.OpenPrivacyPolicy(); }, {}, "Privacy Policy", StringRow::kPrivacyPolicy,
        ui.languageManager);
    UiKit::MakeButton(
        panel, "AcceptButton", "button_gold", {0.0f, -310.0f}, {460.0f, 150.0f},
        [&game] { game.GDPRCheckEU(); }, {}, "I agree", StringRow::kIAgree, ui.languageManager);
}

void BuildDescPopup(UIManager& ui, engine::Node& parent, ATTManager& att) {
    constexpr float kHeight = 900.0f;
    UIWindow& window = MakeWindow(ui, parent, "ConsentDescPopup", {kPanelWidth, kHeight},
                                  "Help us improve", StringRow::kTrackingTitle);
    // This popup follows a flag of the ATTManager, not of the GameManager, so it can come and go
    // independently of the two privacy windows.
    window.shownWhen = [&att] { return att.descPopupShown; };
    engine::Node& panel = PanelOf(window);
    UiKit::Label(panel, "Message",
                 "Next, your device may ask whether Orbalune may track your activity. Allowing "
                 "it helps us see how the game is played; you can change it any time in your "
                 "device settings.",
                 {0.0f, 110.0f}, {780.0f, 460.0f}, 40.0f, "body", StringRow::kTrackingText,
                 ui.languageManager);
    // OK is the only button and is also registered as the window's back button, so both lead to
    // the same handler. The two windows above register no back button here.
    window.backButton = &UiKit::MakeButton(
        panel, "OkButton", "button_gold", {0.0f, -280.0f}, {420.0f, 150.0f},
        [&att] { att.OnTouchConsentViewOKBtn(); }, {}, "OK", StringRow::kOk, ui.languageManager);
}

}  // namespace

// The windows are created under one parent in this order. Both managers are captured by reference
// in the handlers, so they must live as long as the UI does.
void BuildConsentWindows(UIManager& ui, engine::Node& parent, GameManager& game, ATTManager& att) {
    BuildKoreanWindow(ui, parent, game);
    BuildEuropeanWindow(ui, parent, game);
    BuildDescPopup(ui, parent, att);
}

}  // namespace orbalune
