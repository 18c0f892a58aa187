#pragma once

#include <array>
#include <string_view>

#include "common/CodeManager.h"

namespace orbalune {

class UIManager;

// The handlers the play screen's popup buttons are bound to. Each closes its own window (the
// window's flag goes down and it slides out), names the next window for the back key and the
// screen report, and calls the game flow. The back key stays off (currentWindow empty) from the
// press until the next window is in front.
class PopupManager {
public:
    ORB_LOG_CLASS(PopupManager);

    // Coin prices: more shots, and boosters 0 to 3 (three of a booster at a time).
    static constexpr int moreBubblePrice = 15;
    static constexpr int moreBubbleCount = 10;
    static constexpr std::array<int, 4> specialBubblePrice = {35, 30, 35, 40};
    static constexpr int specialBubbleBuyCount = 3;

    explicit PopupManager(UIManager& ui) : ui_(ui) {}

    // A window that goes back to play: closes it, opens "in_game", resumes time.
    void OnButton_Game_Close(std::string_view window);
    // The start popup's play.
    void OnButton_Game_Play();
    void OnButton_Game_Clear_Close();
    void OnButton_Game_Clear_Retry();
    void OnButton_Game_Clear_Next();
    void OnButton_Game_Fail_Close();
    void OnButton_Game_Fail_Retry();
    void OnButton_Game_OutOfShots_Close();
    // False when the coins do not cover the next buy; the window then stays.
    bool OnButton_Game_OutOfShots_Plus();
    bool OnButton_Game_OutOfShots_Video();
    // Pause window.
    void OnButton_Game_Retry();
    void OnButton_Game_Quit();
    // False when the coins are short: the window stays and says so (CoinNote).
    bool OnButton_Game_MoreBubbles();
    bool OnButton_Game_ItemPlus(int num);
    void OnButton_Game_FreeReward();
    void OnButton_ResumeWnd_Resume();
    void OnButton_ResumeWnd_Quit() { OnButton_Game_Quit(); }
    // The tutorial windows (PopupManagerTutorial.cpp): the bubble tutorial's confirm (also the
    // target-attack tutorial's), the booster tutorial's confirm and its follow-up popup.
    void OnButton_Game_TutorialShowed();
    void OnButton_Game_TutorialOff();
    void OnButton_Game_ItemTutorialPopup();

    // --- the main screen's popups ---
    // Closes a main-screen window and makes `next` current (the name its button carries).
    void OnButton_Main_Close(std::string_view window, std::string_view next);
    void OnButton_Main_Language_Close();
    void OnButton_Main_Achievement_Close();
    void OnButton_Main_Language_Set(int num);
    // The settings window's buttons: 0 achievements, 1 language, 2 privacy policy, 3 support,
    // 4 rate us, 5 terms of service.
    void OnButton_Main_Settings(int num);
    // The rating windows (PopupManagerRate.cpp): rate (the store page, then the thanks panel),
    // not now (the opinion request), send an opinion (the support mail), and their closes.
    void OnButton_Main_RateUs();
    void OnButton_Main_RateUs_No();
    void OnButton_Main_RateUs_Close();
    void OnButton_Main_Opinion();
    void OnButton_Main_Opinion_Close();
    void OnButton_Main_Quit();

    // --- the timed bonuses and the rewards after a clear (PopupManagerBonus.cpp) ---
    // Each pays through the game's one grant, before its prize shows, and only once; a
    // button whose bonus waits plays the error sound.
    void OnButton_Main_DailyBonusGet();
    void OnButton_Main_DailyBonusOK();
    // The video that doubles the day just collected.
    void OnButton_Main_DailyBonusDouble();
    // False when the wheel was not turning.
    bool OnButton_Main_Spin_Stop();
    // The wheel came to rest: its prize is paid and shown.
    void OnButton_Main_Spin_StopEnd();
    void OnButton_Main_Spin_Double();
    void OnButton_Main_Spin_Close();
    void OnButton_Main_FreeCoin();
    void OnButton_Main_FreeCoin_OK();
    void OnButton_FreeCoin_RewardVideo();
    void OnButton_Sale_RewardVideo();
    void OnButton_RewardBox_Sel(int idx);
    void OnButton_RewardBox_Collect();
    void OnButton_RewardBox_Replay();
    void OnButton_RewardBox_RewardAds();
    // False when the wheel was not turning.
    bool OnButton_RewardLuckySpin_Stop();
    void OnButton_RewardLuckySpin_GetReward();

private:
    // Empties currentWindow and lowers the window's flag.
    void Leave(std::string_view window);
    void PressBack(std::string_view window);
    // The coins do not cover a buy: the window's note, the error sound, a light vibration.
    void RefuseForCoins(std::string_view window);

    UIManager& ui_;
};

}  // namespace orbalune
