// "free_coin_alert": free coins five times a day, an hour apart: 10 coins, or 20 after a
// video. The count of the day and the wait are shown; what was paid shows as
// "free_coin_reward".

#include <memory>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/BonusWindows.h"
#include "ui/LanguageManager.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/TimedBonuses.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {
constexpr engine::Vec2 kPanelSize{920.0f, 1100.0f};
// The fill's width when the day's coins are all taken; refresh scales it down from here.
constexpr float kGaugeWidth = 600.0f;
constexpr int kComeBackTomorrow = 151;
}  // namespace

// Builds the offer and the reward view as one window. The reward view is a panel inside it, and
// refresh switches it on and off from bonus.freeCoinReward, so paying out needs no second window.
void BuildFreeCoinWindow(UIManager& ui, engine::Node& parent) {
    UIWindow& window =
        MakeWindow(ui, parent, "free_coin_alert", kPanelSize, "Free Coins", StringRow::kFreeCoins);
    engine::Node& panel = PanelOf(window);
    TimedBonuses& bonus = ui.timedBonuses();

    UiKit::PictureBox(panel, "Coin", "coin", {0.0f, 290.0f}, {220.0f, 220.0f});
    UiKit::Label(panel, "Today", "Free coins today", {0.0f, 130.0f}, {800.0f, 70.0f}, 44.0f, "body",
                 StringRow::kFreeCoinsToday, ui.languageManager);
    engine::Node& gauge =
        UiKit::PictureBox(panel, "Gauge", "gauge_bg", {0.0f, 50.0f}, {kGaugeWidth, 60.0f});
    engine::Node& fill =
        UiKit::PictureBox(gauge, "Fill", "gauge_fill", {0.0f, 0.5f}, {}, {kGaugeWidth, 60.0f});
    // With the pivot on the left edge, a change of width moves only the right end, so the gauge
    // grows rightwards.
    fill.rect->pivot = {0.0f, 0.5f};
    engine::Node& count = UiKit::Label(gauge, "Count", "0/5", {}, {300.0f, 60.0f}, 44.0f, "number");
    engine::Node& status =
        UiKit::Label(panel, "Status", "", {0.0f, -50.0f}, {840.0f, 80.0f}, 42.0f, "title");
    // The captions of this button and the next are placeholders: refresh rewrites both from the
    // string table with the prize amounts filled in.
    engine::Button& take = UiKit::MakeButton(
        panel, "FreeButton", "button_gold", {0.0f, -190.0f}, {620.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_Main_FreeCoin(); }, "coin", "Get 10 coins free!");
    engine::Button& video = UiKit::MakeButton(
        panel, "VideoButton", "button_green", {0.0f, -340.0f}, {620.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_FreeCoin_RewardVideo(); }, "icon_video", "Get 20 coins");
    engine::Button& close = UiKit::MakeButton(
        panel, "CloseButton", "button_violet", {0.0f, -470.0f}, {360.0f, 110.0f},
        [&ui] { ui.popups()->OnButton_Main_Close("free_coin_alert", "main"); }, {}, "Close",
        StringRow::kClose, ui.languageManager);

    engine::Node& reward =
        UiKit::PictureBox(panel, "RewardPanel", "panel", {0.0f, 0.0f}, {800.0f, 700.0f});
    UiKit::PictureBox(reward, "Coin", "coin", {0.0f, 130.0f}, {200.0f, 200.0f});
    engine::Node& amount =
        UiKit::Label(reward, "Amount", "+10", {0.0f, -30.0f}, {600.0f, 110.0f}, 84.0f, "number");
    engine::Button& ok = UiKit::MakeButton(
        reward, "OkButton", "button_gold", {0.0f, -220.0f}, {380.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_FreeCoin_OK(); }, "icon_check", "OK", StringRow::kOk,
        ui.languageManager);
    // Hidden until refresh finds a payment to show.
    reward.SetActive(false);

    window.backButton = &close;
    // Forgets the last payment on opening; otherwise the reward panel of an earlier visit would
    // come up again.
    window.onShow = [&bonus] { bonus.freeCoinReward = 0; };
    // The closure holds references to the nodes and buttons made above, so these must live as long
    // as the window that stores it.
    window.refresh = [&ui, &bonus, &window, &fill, &count, &status, &take, &video, &close, &reward,
                      &amount, &ok] {
        const int taken = bonus.freeCoinCount;
        count.text->text =
            std::to_string(taken) + "/" + std::to_string(RewardTables::kFreeCoinsPerDay);
        // With five a day, 2 taken gives 600 * 2 / 5 = 240 units.
        fill.rect->sizeDelta.x = kGaugeWidth * static_cast<float>(taken) /
                                 static_cast<float>(RewardTables::kFreeCoinsPerDay);
        // With nothing taken the fill is switched off instead of being left active at zero width.
        fill.SetActive(taken > 0);
        // The day's limit is tested before the wait: once it is reached, a countdown still running
        // must not promise more coins today.
        if (taken >= RewardTables::kFreeCoinsPerDay) {
            status.text->text = ui.Text(kComeBackTomorrow, "Come back tomorrow for a new reward.");
        } else if (bonus.m_nFreeCoinTimeCount > 0) {
            status.text->text = ui.Text(StringRow::kNextFreeCoinsIn, "Next free coins in") + " " +
                                TimedBonuses::HMS(bonus.m_nFreeCoinTimeCount);
        } else {
            status.text->text = ui.Text(StringRow::kFreeCoinReady, "Free!");
        }
        // One availability governs both offers, so the free coins and the video are open or closed
        // together.
        const bool ready = bonus.FreeCoinAvailable();
        take.interactable = ready;
        video.interactable = ready;
        // Looks up the button's "Label" child and puts the number in place of {0}, so 20 gives
        // "Get 20 coins free!" in the English fallback. A button without such a label is left as
        // it is.
        const auto caption = [&ui](engine::Button& b, int coins) {
            if (engine::Node* text = b.node().FindChild("Label"); text != nullptr && text->text) {
                text->text->text =
                    LanguageManager::Fill(ui.Text(StringRow::kFreeCoinOffer, "Get {0} coins free!"),
                                          std::to_string(coins));
            }
        };
        caption(take, RewardTables::kFreeCoinPrize);
        caption(video, RewardTables::kFreeCoinVideoPrize);
        // A payment above zero is the signal to show the reward view; there is no separate flag to
        // keep in step.
        const bool paid = bonus.freeCoinReward > 0;
        reward.SetActive(paid);
        amount.text->text = "+" + std::to_string(bonus.freeCoinReward);
        // The back button follows the view in front: OK while a reward is shown, so the reward is
        // acknowledged first, and Close otherwise.
        window.backButton = paid ? &ok : &close;
        (void)close;
    };
}

}  // namespace orbalune
