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
    // False (and the window closes through its back button) when the coins are short.
    bool OnButton_Game_MoreBubbles();
    bool OnButton_Game_ItemPlus(int num);
    void OnButton_Game_FreeReward();
    void OnButton_ResumeWnd_Resume();
    void OnButton_ResumeWnd_Quit() { OnButton_Game_Quit(); }

    // --- the main screen's popups ---
    // Closes a main-screen window and makes `next` current (the name its button carries).
    void OnButton_Main_Close(std::string_view window, std::string_view next);
    void OnButton_Main_Language_Close();
    void OnButton_Main_Language_Set(int num);
    // The settings window's buttons: 0 achievements, 1 language, 2 privacy policy, 3 support.
    void OnButton_Main_Settings(int num);
    void OnButton_Main_Quit();

private:
    // Empties currentWindow and lowers the window's flag.
    void Leave(std::string_view window);
    void PressBack(std::string_view window);

    UIManager& ui_;
};

}  // namespace orbalune
