// The headless game taking prizes as a player taps them: the offers after a clear and the
// main screen's daily bonus and free coins, through the same buttons' handlers.

#include "game/HeadlessGame.h"
#include "ui/PopupManager.h"
#include "ui/TimedBonuses.h"

namespace orbalune {

namespace {
// Frames a wheel may take to come to rest (it slows for a few seconds).
constexpr int kWheelFrameLimit = 600;
}  // namespace

bool HeadlessGame::CollectReward(std::string_view what, std::string& why) {
    GameManager& game = scene->gameManager;
    UIManager& ui = scene->uiManager;
    PopupManager& popups = *ui.popups();
    if (what == "reward_box") {
        StepUntil([&game] { return game.rewardBoxWindowShown; }, kBootFrameLimit);
        if (!game.rewardBoxWindowShown) {
            why = "no reward box is offered";
            return false;
        }
        for (int box = 0;
             box < RewardTables::kRewardBoxCount && game.GetRewardBoxLeftSelTimes(game.level) > 0;
             ++box) {
            popups.OnButton_RewardBox_Sel(box);
        }
        popups.OnButton_RewardBox_Collect();
        Step();
        return true;
    }
    if (what == "lucky_wheel") {
        StepUntil([&game] { return game.luckyWheelWindowShown; }, kBootFrameLimit);
        if (!game.luckyWheelWindowShown) {
            why = "no lucky wheel is offered";
            return false;
        }
        popups.OnButton_RewardLuckySpin_Stop();
        StepUntil([&game] { return game.luckyWheelState == GameManager::LuckyWheelState::Won; },
                  kWheelFrameLimit);
        popups.OnButton_RewardLuckySpin_GetReward();
        Step();
        return true;
    }
    TimedBonuses& bonus = ui.timedBonuses();
    if (what == "daily_bonus") {
        if (!bonus.DailyBonusAvailable()) {
            why = "the daily bonus waits " + TimedBonuses::HMS(bonus.dailyBonusTimeCount);
            return false;
        }
        popups.OnButton_Main_DailyBonusGet();
        popups.OnButton_Main_DailyBonusOK();
        return true;
    }
    if (what == "free_coin") {
        bonus.FreeCoinDayCheck();
        if (!bonus.FreeCoinAvailable()) {
            why = bonus.freeCoinCount >= RewardTables::kFreeCoinsPerDay
                      ? "all five free coins of today are taken"
                      : "the free coins wait " + TimedBonuses::HMS(bonus.m_nFreeCoinTimeCount);
            return false;
        }
        popups.OnButton_Main_FreeCoin();
        popups.OnButton_Main_FreeCoin_OK();
        return true;
    }
    why = "nothing called \"" + std::string(what) + "\"";
    return false;
}

}  // namespace orbalune
