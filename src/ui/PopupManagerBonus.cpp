// The handlers of the timed bonuses' windows and of the reward box and wheel after a clear.
// Every prize is paid by the game flow before its panel opens; each handler first checks that
// its prize is still due, so a second tap, a back key or a late video pays nothing more.

#include "game/GameManager.h"
#include "ui/AudioManager.h"
#include "ui/BonusWindows.h"
#include "ui/PopupManager.h"
#include "ui/TimedBonuses.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune {

namespace {

void Sound(UIManager& ui, void (AudioManager::*play)()) {
    if (ui.audioManager != nullptr) {
        (ui.audioManager->*play)();
    }
}

}  // namespace

void PopupManager::OnButton_Main_DailyBonusGet() {
    TimedBonuses& bonus = ui_.timedBonuses();
    if (!bonus.DailyBonusAvailable()) {
        Sound(ui_, &AudioManager::ErrorSoundPlay);
        return;
    }
    ui_.currentWindow.clear();
    if (bonus.DailyBonusGet(1)) {
        Sound(ui_, &AudioManager::GetSoundPlay);
        ui_.OpenWindow("daily_bonus_reward");
    }
}

void PopupManager::OnButton_Main_DailyBonusOK() {
    ui_.currentWindow.clear();
    ui_.timedBonuses().dailyBonusRewardDay = -1;
    Sound(ui_, &AudioManager::ScrollSoundPlay);
    ui_.OpenWindow("daily_bonus");
}

void PopupManager::OnButton_Main_DailyBonusDouble() {
    TimedBonuses& bonus = ui_.timedBonuses();
    if (bonus.dailyBonusRewardDay < 0 || bonus.dailyBonusDoubled) {
        Sound(ui_, &AudioManager::ErrorSoundPlay);
        return;
    }
    RequestRewardVideo(ui_, ERewardVideoSlot::DAILY_BONUS_DOUBLE, [this] {
        if (ui_.timedBonuses().DailyBonusDouble()) {
            Sound(ui_, &AudioManager::GetSoundPlay);
            ui_.OpenWindow("daily_bonus_reward2");
        }
    });
}

bool PopupManager::OnButton_Main_Spin_Stop() {
    if (!ui_.timedBonuses().StopSpinner()) {
        return false;
    }
    Sound(ui_, &AudioManager::ClickSoundPlay);
    // The back key stays off until the prize shows.
    ui_.currentWindow.clear();
    return true;
}

void PopupManager::OnButton_Main_Spin_StopEnd() {
    if (ui_.timedBonuses().StopEnd()) {
        Sound(ui_, &AudioManager::GetSoundPlay);
        ui_.OpenWindow("spinner_reward");
    }
}

void PopupManager::OnButton_Main_Spin_Double() {
    TimedBonuses& bonus = ui_.timedBonuses();
    if (bonus.spinState != TimedBonuses::SpinState::Won || bonus.spinnerDoubled) {
        Sound(ui_, &AudioManager::ErrorSoundPlay);
        return;
    }
    RequestRewardVideo(ui_, ERewardVideoSlot::LUCKY_WHEEL_DOUBLE, [this] {
        if (ui_.timedBonuses().SpinnerDoubleRewardGet()) {
            Sound(ui_, &AudioManager::GetSoundPlay);
            ui_.OpenWindow("spinner_reward2");
        }
    });
}

void PopupManager::OnButton_Main_Spin_Close() {
    TimedBonuses& bonus = ui_.timedBonuses();
    // A wheel that is slowing down pays when it stops; it cannot be left now.
    if (bonus.spinState == TimedBonuses::SpinState::Stopping) {
        return;
    }
    // Left while turning: no spin was made, the wheel stays available.
    bonus.spinState = TimedBonuses::SpinState::Idle;
    Leave("spinner");
    ui_.OpenWindow("main");
}

void PopupManager::OnButton_Main_FreeCoin() {
    TimedBonuses& bonus = ui_.timedBonuses();
    if (!bonus.FreeCoinAvailable()) {
        Sound(ui_, &AudioManager::ErrorSoundPlay);
        return;
    }
    ui_.currentWindow.clear();
    if (bonus.GetFreeCoin(false)) {
        Sound(ui_, &AudioManager::GetSoundPlay);
        ui_.OpenWindow("free_coin_reward");
    }
}

void PopupManager::OnButton_Main_FreeCoin_OK() {
    ui_.timedBonuses().freeCoinReward = 0;
    Leave("free_coin_alert");
    ui_.OpenWindow("main");
}

void PopupManager::OnButton_FreeCoin_RewardVideo() {
    if (!ui_.timedBonuses().FreeCoinAvailable()) {
        Sound(ui_, &AudioManager::ErrorSoundPlay);
        return;
    }
    RequestRewardVideo(ui_, ERewardVideoSlot::FREE_COIN, [this] {
        // The wait is checked again: the video may have outlasted a free coin taken meanwhile.
        if (ui_.timedBonuses().GetFreeCoin(true)) {
            Sound(ui_, &AudioManager::GetSoundPlay);
            ui_.OpenWindow("free_coin_reward");
        }
    });
}

void PopupManager::OnButton_Sale_RewardVideo() {
    RequestRewardVideo(ui_, ERewardVideoSlot::SALE, [this] { ui_.timedBonuses().ResetSaleTime(); });
}

// ---------------------------------------------------------------------------------------------
// After a clear

void PopupManager::OnButton_RewardBox_Sel(int idx) {
    GameManager* gm = ui_.gameManager;
    if (gm == nullptr || !gm->RewardBoxSelect(idx)) {
        Sound(ui_, &AudioManager::ErrorSoundPlay);
        return;
    }
    Sound(ui_, &AudioManager::GetSoundPlay);
}

void PopupManager::OnButton_RewardBox_Collect() {
    GameManager* gm = ui_.gameManager;
    if (gm == nullptr || !gm->rewardBoxWindowShown) {
        return;
    }
    ui_.currentWindow.clear();
    Sound(ui_, &AudioManager::ClickSoundPlay);
    gm->RewardBoxClose(true);
}

void PopupManager::OnButton_RewardBox_Replay() {
    GameManager* gm = ui_.gameManager;
    // Once a box is open its prizes are collected, not left behind.
    if (gm == nullptr || !gm->rewardBoxWindowShown || gm->rewardBoxVisit.picks > 0) {
        return;
    }
    ui_.currentWindow.clear();
    Sound(ui_, &AudioManager::ClickSoundPlay);
    gm->RewardBoxClose(false);
}

void PopupManager::OnButton_RewardBox_RewardAds() {
    GameManager* gm = ui_.gameManager;
    if (gm == nullptr || gm->rewardBoxVisit.videoWatched) {
        Sound(ui_, &AudioManager::ErrorSoundPlay);
        return;
    }
    RequestRewardVideo(ui_, ERewardVideoSlot::REWARD_BOX_PICK,
                       [gm] { gm->OnWatch_RewardBox_RewardAds(); });
}

bool PopupManager::OnButton_RewardLuckySpin_Stop() {
    GameManager* gm = ui_.gameManager;
    if (gm == nullptr || !gm->LuckyWheelStop()) {
        return false;
    }
    Sound(ui_, &AudioManager::ClickSoundPlay);
    ui_.currentWindow.clear();
    return true;
}

void PopupManager::OnButton_RewardLuckySpin_GetReward() {
    GameManager* gm = ui_.gameManager;
    if (gm == nullptr || gm->luckyWheelState != GameManager::LuckyWheelState::Won) {
        return;
    }
    ui_.currentWindow.clear();
    Sound(ui_, &AudioManager::ClickSoundPlay);
    gm->LuckyWheelTaken();
}

}  // namespace orbalune
