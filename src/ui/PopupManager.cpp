/*
 * Runs the play screen's popup buttons: a press empties the current window name, closes or keeps
 * its popup, changes the game state and names the window that comes next. Leave does the closing
 * for most handlers, while the out-of-shots ones leave it to the GameManager. A refused buy puts
 * its own window's name back, so the back key works there again. The services and the GameManager
 * are optional pointers, tested before use.
 */
#include "ui/PopupManager.h"

#include <string>

#include "engine/scene/Button.h"
#include "game/GameManager.h"
#include "services/IAdNetwork.h"
#include "services/SDKManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/BonusWindows.h"
#include "ui/CoinNote.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune {

// Clears the name even when the window has no flag or is not found, so a caller must open or name
// the next window afterwards.
void PopupManager::Leave(std::string_view window) {
    ui_.currentWindow.clear();
    if (bool* flag = ui_.ShownFlag(window)) {
        *flag = false;
    }
    // It stops answering now, not at the next frame's redraw.
    if (UIWindow* w = ui_.Window(window)) {
        ui_.SlideWindow(*w, false);
    }
}

void PopupManager::RefuseForCoins(std::string_view window) {
    if (UIWindow* w = ui_.Window(window)) {
        CoinNote::Show(ui_, *w);
    }
}

// Runs the window's own back button handler; without a window or a back button nothing happens.
void PopupManager::PressBack(std::string_view window) {
    if (UIWindow* w = ui_.Window(window); w != nullptr && w->backButton != nullptr) {
        w->backButton->Press();
    }
}

void PopupManager::OnButton_Game_Close(std::string_view window) {
    // Leave comes first because it empties the current window name; after OpenWindow it would wipe
    // out "in_game".
    Leave(window);
    ui_.OpenWindow("in_game");
    ui_.TimePause(false);
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void PopupManager::OnButton_Game_Play() {
    GameManager* gm = ui_.gameManager;
    // The level is still being laid out until the start popup may be left.
    if (gm == nullptr || !gm->inGame || gm->isGameStarting) {
        return;
    }
    // The start popup is not closed here; the flow goes on from TutorialOpen.
    gm->TutorialOpen();
}

void PopupManager::OnButton_Game_Clear_Close() {
    if (ui_.sdkManager != nullptr) {
        ui_.sdkManager->SendAnalytics_C_Scene_Clear("close");
    }
    Leave("clear");
    ui_.OpenWindow("main");
    if (ui_.gameManager != nullptr) {
        ui_.gameManager->CloseClearWindow();
    }
}

void PopupManager::OnButton_Game_Clear_Retry() {
    if (ui_.sdkManager != nullptr) {
        ui_.sdkManager->SendAnalytics_C_Scene_Clear("retry");
    }
    Leave("clear");
    ui_.OpenWindow("game_ready");
    if (ui_.gameManager != nullptr) {
        ui_.gameManager->Retry();
    }
}

void PopupManager::OnButton_Game_Clear_Next() {
    if (ui_.sdkManager != nullptr) {
        ui_.sdkManager->SendAnalytics_C_Scene_Clear("next");
    }
    Leave("clear");
    ui_.OpenWindow("game_ready");
    if (GameManager* gm = ui_.gameManager; gm != nullptr) {
        // The next level counts as played when there is one.
        if (static_cast<int>(gm->levelSummaries.size()) >= gm->level + 1) {
            // Levels count from 1 here: with 50 summaries, clearing level 49 counts the next one
            // (50 >= 50), clearing level 50 does not (50 < 51).
            gm->CountDailyMission(EDailyMission::PLAY_LEVEL, 0, 1);
            gm->FlushDailyMissionCounts();
        }
        // Comes after the count, which must be worked out from the level just cleared.
        gm->NextLevel();
    }
    if (ui_.sdkManager != nullptr) {
        ui_.sdkManager->RequestAD_Interstitial();
    }
}

void PopupManager::OnButton_Game_Fail_Close() {
    if (ui_.sdkManager != nullptr) {
        ui_.sdkManager->SendAnalytics_C_Scene_Fail("close");
    }
    Leave("fail");
    ui_.OpenWindow("main");
    if (ui_.gameManager != nullptr) {
        ui_.gameManager->CloseFailWindow();
    }
}

void PopupManager::OnButton_Game_Fail_Retry() {
    if (ui_.sdkManager != nullptr) {
        ui_.sdkManager->SendAnalytics_C_Scene_Fail("retry");
    }
    Leave("fail");
    ui_.BlackOnOff();
    if (ui_.gameManager != nullptr) {
        ui_.gameManager->DelayReset();
    }
    ui_.OpenWindow("game_ready");
}

void PopupManager::OnButton_Game_OutOfShots_Close() {
    if (ui_.sdkManager != nullptr) {
        ui_.sdkManager->SendAnalytics_C_Scene_MoveMore("close");
    }
    // Only the name is emptied here, not the window's flag, because the GameManager closes this
    // offer itself.
    ui_.currentWindow.clear();
    if (ui_.gameManager != nullptr) {
        // Closes the offer and brings up the fail popup.
        ui_.gameManager->PlusBubbleWindowClose();
    }
}

bool PopupManager::OnButton_Game_OutOfShots_Plus() {
    ui_.currentWindow.clear();
    GameManager* gm = ui_.gameManager;
    // The buy's own name: the first buy of the level is "plus_1".
    const std::string log = "plus_" + std::to_string(gm != nullptr ? gm->moveMoreCount + 1 : 1);
    // The log name is built before this call, so a count raised by the buy cannot turn "plus_1"
    // into "plus_2".
    if (gm != nullptr && gm->PlusShootBubbleCoin()) {
        if (ui_.sdkManager != nullptr) {
            ui_.sdkManager->SendAnalytics_C_Scene_MoveMore(log);
        }
        return true;
    }
    // Refused: the offer stays in front, saying why when the coins were short.
    ui_.currentWindow = "out_of_shot";
    // At kMaxContinues the refusal is not about coins, so no coin note is shown.
    if (gm != nullptr && gm->moveMoreCount >= 0 && gm->moveMoreCount < GameManager::kMaxContinues) {
        RefuseForCoins("out_of_shot");
    }
    return false;
}

bool PopupManager::OnButton_Game_OutOfShots_Video() {
    GameManager* gm = ui_.gameManager;
    // Checked before asking for a video, so none is requested when the offer has no reward button.
    // The result is that of the request, not of the payment.
    if (gm == nullptr || !gm->continueRewardButtonShown) {
        return false;
    }
    // Paid when the video has been watched, and only while the offer still stands.
    return RequestRewardVideo(ui_, ERewardVideoSlot::CONTINUE, [gm, this] {
        // Both flags are read again when the video ends, since the offer may have been closed in
        // the meantime. The captured GameManager must still exist then.
        if (gm->continueRewardButtonShown && ui_.continueWindowShown) {
            ui_.currentWindow.clear();
            gm->PlusShootBubbleReward();
        }
    });
}

void PopupManager::OnButton_Game_Retry() {
    Leave("pause");
    // Either window may be the one in front, and coming back to the app opens both, so both flags
    // go down.
    Leave("resume");
    if (ui_.gameManager != nullptr) {
        ui_.gameManager->m_bIsClearPrevLevel = false;
    }
    ui_.BlackOnOff();
    if (ui_.gameManager != nullptr) {
        ui_.gameManager->DelayReset();
    }
    ui_.TimePause(false);
    ui_.OpenWindow("game_ready");
    if (ui_.adNetwork != nullptr) {
        ui_.adNetwork->Interstitial();
    }
}

void PopupManager::OnButton_Game_Quit() {
    Leave("pause");
    Leave("resume");
    // Both flags are set before BlackOnOff, so they are already up when it runs.
    ui_.blackShown = true;
    ui_.openMainCanvas = true;
    ui_.TimePause(false);
    ui_.BlackOnOff();
    if (ui_.gameManager != nullptr) {
        ui_.gameManager->GameEnd();
    }
    ui_.OpenWindow("main");
    if (ui_.adNetwork != nullptr) {
        ui_.adNetwork->Interstitial();
    }
}

bool PopupManager::OnButton_Game_MoreBubbles() {
    ui_.currentWindow.clear();
    GameManager* gm = ui_.gameManager;
    // Equal to the price is enough here. Short: the window stays and says why.
    if (gm == nullptr || gm->coin < moreBubblePrice) {
        // The name emptied above is put back, or the back key would stay off in a window that is
        // still open.
        ui_.currentWindow = "more_bubble";
        RefuseForCoins("more_bubble");
        return false;
    }
    gm->plusBubble = true;
    // A negative amount takes the coins: exactly 15 buys 10 shots and leaves 0.
    gm->CoinUp(-moreBubblePrice);
    if (ui_.bubbleShooter != nullptr) {
        ui_.bubbleShooter->leftBubbleCount += moreBubbleCount;
    }
    OnButton_Game_Close("more_bubble");
    return true;
}

bool PopupManager::OnButton_Game_ItemPlus(int num) {
    ui_.currentWindow.clear();
    GameManager* gm = ui_.gameManager;
    // The range is checked before the price lookup: -1 cast to std::size_t would index far outside
    // the four prices.
    if (gm == nullptr || num < 0 || num > 3) {
        PressBack("more_special_bubble");
        return false;
    }
    // Booster 3 costs 40: with 39 coins it is refused, with 40 it adds 3 and leaves 0.
    if (gm->coin < specialBubblePrice[static_cast<std::size_t>(num)]) {
        // The window stays and says why.
        ui_.currentWindow = "more_special_bubble";
        RefuseForCoins("more_special_bubble");
        return false;
    }
    if (ui_.bubbleShooter != nullptr) {
        ui_.bubbleShooter->SpecialBubbleCountControl(num, specialBubbleBuyCount);
    }
    gm->CoinUp(-specialBubblePrice[static_cast<std::size_t>(num)]);
    OnButton_Game_Close("more_special_bubble");
    return true;
}

void PopupManager::OnButton_Game_FreeReward() {
    // Goes to the main screen the way quitting does, but without an interstitial or a call to
    // resume time.
    Leave("reward");
    ui_.blackShown = true;
    ui_.openMainCanvas = true;
    ui_.BlackOnOff();
    if (ui_.gameManager != nullptr) {
        ui_.gameManager->GameEnd();
    }
    ui_.OpenWindow("main");
}

void PopupManager::OnButton_ResumeWnd_Resume() {
    // Shares the pause window's close, so "in_game" is named and time runs again.
    OnButton_Game_Close("resume");
}

}  // namespace orbalune
