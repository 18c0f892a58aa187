// The handlers of the main screen's popups: settings, language and quit.

#include <string>

#include "game/GameManager.h"
#include "ui/LanguageManager.h"
#include "ui/MainPopups.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace orbalune {

void PopupManager::OnButton_Main_Close(std::string_view window, std::string_view next) {
    // The settings window's close lies under these; only their own buttons answer.
    const std::string& current = ui_.currentWindow;
    if (current == "language" || current == "opinion" || current == "rate" ||
        current == "achievement") {
        return;
    }
    Leave(window);
    ui_.OpenWindow(next);
}

void PopupManager::OnButton_Main_Language_Close() {
    Leave("language");
    ui_.OpenWindow("setting");
}

void PopupManager::OnButton_Main_Achievement_Close() {
    Leave("achievement");
    ui_.OpenWindow("setting");
}

void PopupManager::OnButton_Main_Language_Set(int num) {
    ui_.PlaySound(UIManager::kPopSound);
    if (ui_.languageManager != nullptr) {
        ui_.languageManager->LanguageSet(num);
    }
}

void PopupManager::OnButton_Main_Settings(int num) {
    // The back key is off while the button acts.
    const std::string front = ui_.currentWindow;
    ui_.currentWindow.clear();
    if (num == 1) {
        ui_.ShowWindow("language");
        ui_.OpenWindow("language");
        return;
    }
    ui_.PlaySound(UIManager::kPopSound);
    // The settings window stays in front, so the back key comes back with it.
    ui_.currentWindow = front;
    switch (num) {
        case 2:
            ui_.OpenPrivacyPolicy();
            return;
        case 3:
            ui_.ComposeSupportMail();
            return;
        case 4:
            ui_.RateWindowOpen();
            return;
        case 5:
            ui_.OpenTermsOfService();
            return;
        default:
            break;
    }
    if (ui_.gameManager != nullptr && ui_.gameManager->androidGamesService != nullptr) {
        ui_.gameManager->AchievementOpen();
    } else if (ui_.showToast) {
        // The achievements wait for their games service.
        ui_.showToast(ui_.Text(StringRow::kComingSoon, "Coming soon"));
    }
}

void PopupManager::OnButton_Main_Quit() {
    if (!ui_.quitApplication) {
        ORB_WARN("no way to quit was given; the game goes on");
        return;
    }
    ui_.currentWindow.clear();
    ORB_LOG("quit");
    ui_.quitApplication();
}

}  // namespace orbalune
