// "lucky_wheel": after the first clear of every 15th level (not 30th), a wheel of coins and one
// booster kind turns; the stop slows it onto the slot drawn when it opened, and as it comes to
// rest the prize is paid and the offer marked taken, so it is never offered again.

#include <memory>

#include "engine/Runtime.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "ui/BonusWindows.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"
#include "ui/WheelView.h"

namespace orbalune {

namespace {
constexpr int kRowGet = 149;
}  // namespace

void BuildLuckyWheelWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window =
        MakeWindow(ui, overlay, "lucky_wheel", {960, 1320}, "Lucky Wheel", StringRow::kLuckyWheel);
    engine::Node& panel = PanelOf(window);
    window.shownWhen = [&ui] {
        return ui.gameManager != nullptr && ui.gameManager->luckyWheelWindowShown;
    };
    auto wheel = std::make_shared<WheelView>();
    wheel->Build(panel, {0.0f, 130.0f}, 760.0f);
    engine::Button& stop = UiKit::MakeButton(
        panel, "StopButton", "button_gold", {0.0f, -480.0f}, {460.0f, 150.0f},
        [&ui, wheel] {
            if (ui.popups()->OnButton_RewardLuckySpin_Stop()) {
                wheel->StopOn(ui.gameManager->luckyWheelSlot);
            }
        },
        "icon_check", "Stop", StringRow::kStop, ui.languageManager);

    engine::Node& reward =
        UiKit::PictureBox(panel, "RewardPanel", "panel", {0.0f, -60.0f}, {820.0f, 620.0f});
    UiKit::Label(reward, "Title", "Reward", {0.0f, 210.0f}, {700.0f, 90.0f}, 60.0f, "title",
                 StringRow::kReward, ui.languageManager);
    auto prize = std::make_shared<PrizeRow>();
    prize->Build(reward, {0.0f, 20.0f}, 140.0f);
    engine::Button& get = UiKit::MakeButton(
        reward, "GetButton", "button_gold", {0.0f, -200.0f}, {420.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_RewardLuckySpin_GetReward(); }, "icon_check", "Get", kRowGet,
        ui.languageManager);
    reward.SetActive(false);

    window.onShow = [&ui, wheel] {
        const GameManager* gm = ui.gameManager;
        const int booster = gm != nullptr ? gm->m_nRewardLuckySpinSpecialNumber : 0;
        wheel->SetPrizes(
            [booster](int slot) { return RewardTables::RewardWheelPrize(slot, booster); });
        wheel->StartSpin();
    };
    window.refresh = [&ui, &window, wheel, prize, &stop, &reward, &get] {
        GameManager* gm = ui.gameManager;
        if (gm == nullptr) {
            return;
        }
        const float dt = ui.runtime != nullptr ? ui.runtime->time().unscaledDeltaTime() : 0.0f;
        if (wheel->Update(dt)) {
            gm->LuckyWheelStopEnd();
            ui.OpenWindow("lucky_wheel_reward");
        }
        using State = GameManager::LuckyWheelState;
        // Stopped by the rules (a script, the back key) while the view still turned.
        if (gm->luckyWheelState == State::Stopping && wheel->Spinning()) {
            wheel->StopOn(gm->luckyWheelSlot);
        }
        stop.node().SetActive(gm->luckyWheelState == State::Spinning);
        const bool won = gm->luckyWheelState == State::Won;
        reward.SetActive(won);
        if (won) {
            const RewardTables::RewardPrize paid = RewardTables::RewardWheelPrize(
                gm->luckyWheelSlot, gm->m_nRewardLuckySpinSpecialNumber);
            prize->Show(std::span(&paid, 1));
        }
        window.backButton = gm->luckyWheelState == State::Spinning ? &stop : won ? &get : nullptr;
    };
}

}  // namespace orbalune
