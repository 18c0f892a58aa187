// The handlers of the tutorial windows' buttons.

#include "game/GameManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune {

// Closes the tutorial windows and hands control back to the game flow. Each handler first tests a
// flag or the GameManager and returns with nothing changed if that fails, so a repeated tap on a
// closed bubble tutorial does nothing.
void PopupManager::OnButton_Game_TutorialShowed() {
    if (!ui_.tutorialWindowShown) {
        return;
    }
    ui_.currentWindow.clear();
    ui_.tutorialWindowShown = false;
    if (UIWindow* w = ui_.Window("tutorial")) {
        ui_.SlideWindow(*w, false);
    }
    GameManager* gm = ui_.gameManager;
    // A negative specialNum, or no GameManager, skips the tutorial bookkeeping and goes straight
    // back to play.
    if (gm != nullptr && gm->specialNum >= 0) {
        gm->TutorialShowed();
        gm->NextTutorialCheck();
        return;
    }
    // The target's attack: the turn that waits for this window goes on by itself.
    ui_.OpenWindow("in_game");
}

void PopupManager::OnButton_Game_TutorialOff() {
    GameManager* gm = ui_.gameManager;
    if (gm == nullptr) {
        return;
    }
    ui_.currentWindow.clear();
    if (UIWindow* w = ui_.Window("tutorial_booster")) {
        ui_.SlideWindow(*w, false);
    }
    // Assigning an empty value resets the whole member at once, before the splash starts.
    gm->itemTutorialPanelShown = {};
    ui_.OpenWindow("tutorialSplash");
    gm->ItemTutorialSplash();
}

void PopupManager::OnButton_Game_ItemTutorialPopup() {
    GameManager* gm = ui_.gameManager;
    if (gm == nullptr || !gm->isShowItemTutorialPopup) {
        return;
    }
    ui_.currentWindow.clear();
    gm->ItemTutorialPopupHide();
}

}  // namespace orbalune
