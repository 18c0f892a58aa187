// "spinner": the daily lucky wheel. Opened when it may be spun, it turns at once; the stop
// button slows it onto the slot drawn at the start, and once it rests the prize is paid and
// shown ("spinner_reward"), with the video that pays it once more ("spinner_reward2"). While the
// wheel waits, the window says until when.

#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/BonusWindows.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/TimedBonuses.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"
#include "ui/WheelView.h"

namespace orbalune {

namespace {
constexpr engine::Vec2 kPanelSize{960.0f, 1380.0f};
}  // namespace

// Builds the window once; from then on the three window callbacks and the button handlers do the
// work. They capture ui, window and the nodes by reference, so all of these must outlive the
// callbacks. No spin state is kept here: refresh reads it from TimedBonuses each time.
void BuildSpinnerWindow(UIManager& ui, engine::Node& parent) {
    UIWindow& window =
        MakeWindow(ui, parent, "spinner", kPanelSize, "Lucky Wheel", StringRow::kLuckyWheel);
    engine::Node& panel = PanelOf(window);
    TimedBonuses& bonus = ui.timedBonuses();

    // Shared, because the stop button, onShow and refresh all use the wheel after this function
    // has returned.
    auto wheel = std::make_shared<WheelView>();
    wheel->Build(panel, {0.0f, 150.0f}, 760.0f);
    // The same table that PresentRulletBonusItem pays from, so the picture on a slot and the prize
    // paid for it cannot drift apart.
    wheel->SetPrizes([](int slot) {
        return RewardTables::presentListRulletBonus[static_cast<std::size_t>(slot)];
    });
    engine::Node& status =
        UiKit::Label(panel, "Status", "", {0.0f, -330.0f}, {880.0f, 80.0f}, 46.0f, "title");
    engine::Button& stop = UiKit::MakeButton(
        panel, "StopButton", "button_gold", {-200.0f, -520.0f}, {380.0f, 150.0f},
        [&ui, wheel] {
            // The wheel is told to stop when the popup manager accepts the press; a refused press
            // leaves its motion alone. The slot was fixed by OpenStopSpinnerWindow, so the moment
            // of pressing does not change the prize.
            if (ui.popups()->OnButton_Main_Spin_Stop()) {
                wheel->StopOn(ui.timedBonuses().spinnerRewardNum);
            }
        },
        "icon_check", "Stop", StringRow::kStop, ui.languageManager);
    engine::Button& close = UiKit::MakeButton(
        panel, "CloseButton", "button_violet", {200.0f, -520.0f}, {380.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_Spin_Close(); }, "icon_close", "Close",
        StringRow::kClose, ui.languageManager);

    engine::Node& reward =
        UiKit::PictureBox(panel, "RewardPanel", "panel", {0.0f, -80.0f}, {860.0f, 640.0f});
    UiKit::Label(reward, "Title", "Reward", {0.0f, 220.0f}, {700.0f, 90.0f}, 60.0f, "title",
                 StringRow::kReward, ui.languageManager);
    auto prize = std::make_shared<PrizeRow>();
    prize->Build(reward, {0.0f, 30.0f}, 140.0f);
    engine::Button& ok = UiKit::MakeButton(
        reward, "OkButton", "button_gold", {-205.0f, -210.0f}, {380.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_Spin_Close(); }, "icon_check", "OK", StringRow::kOk,
        ui.languageManager);
    engine::Button& twice = UiKit::MakeButton(
        reward, "DoubleButton", "button_green", {205.0f, -210.0f}, {400.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_Spin_Double(); }, "icon_video", "Double it",
        StringRow::kDoubleIt, ui.languageManager);
    reward.SetActive(false);

    window.backButton = &close;
    // A spin must already be in the Spinning state when the window shows, or the wheel stands
    // still on the last slot drawn (slot 0 before any draw).
    window.onShow = [&bonus, wheel] {
        if (bonus.spinState == TimedBonuses::SpinState::Spinning) {
            wheel->StartSpin();
        } else {
            wheel->SnapTo(bonus.spinnerRewardNum);
        }
    };
    window.refresh = [&ui, &bonus, &window, wheel, prize, &status, &stop, &close, &reward, &ok,
                      &twice] {
        // Unscaled time, so the wheel does not follow the game's time scale; without a runtime the
        // step is 0.
        const float dt = ui.runtime != nullptr ? ui.runtime->time().unscaledDeltaTime() : 0.0f;
        if (wheel->Update(dt)) {
            ui.popups()->OnButton_Main_Spin_StopEnd();
        }
        using State = TimedBonuses::SpinState;
        // Read after the wheel's update, since reporting the stop may change the state; read
        // earlier, the panel would lag one refresh behind.
        const State state = bonus.spinState;
        if (state == State::Idle) {
            status.text->text = bonus.FortuneWheelAvailable()
                                    ? ui.Text(StringRow::kWheelReady, "Spin now!")
                                    : ui.Text(StringRow::kSpinAgainIn, "Spin again in") + " " +
                                          TimedBonuses::HMS(bonus.fortuneWheelTimeCount);
        } else {
            status.text->text.clear();
        }
        // While Stopping, both this button and the close button are hidden, leaving the wheel to
        // run out.
        stop.node().SetActive(state == State::Spinning);
        close.node().SetActive(state == State::Idle || state == State::Spinning);
        reward.SetActive(state == State::Won);
        if (state == State::Won) {
            // A local copy, so that the prize row can be given a span of one element.
            const RewardTables::RewardPrize won =
                RewardTables::presentListRulletBonus[static_cast<std::size_t>(
                    bonus.spinnerRewardNum)];
            // The doubling is paid as a second single payment, so 2 here shows the sum of both.
            // Once doubled, the video button goes away.
            prize->Show(std::span(&won, 1), bonus.spinnerDoubled ? 2 : 1);
            twice.node().SetActive(!bonus.spinnerDoubled);
        }
        // In the Won state the back key acts through the OK button of the reward panel, which
        // calls the same handler as the close button.
        window.backButton = state == State::Won ? &ok : &close;
    };
}

}  // namespace orbalune
