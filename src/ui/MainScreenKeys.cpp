// The main screen's part in the keyboard and pad focus.

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/KeyControls.h"
#include "ui/LevelMapButton.h"
#include "ui/MainScreen.h"
#include "ui/UIManager.h"

namespace orbalune {

void MainScreen::ConnectKeys() {
    KeyControls* keys = uiManager != nullptr ? uiManager->keyControls() : nullptr;
    if (keys == nullptr) {
        return;
    }
    keys->screenScope = [this]() -> engine::Node* {
        if (uiManager == nullptr || !uiManager->mainCanvasShown || mainCanvas == nullptr ||
            !mainCanvas->activeInHierarchy()) {
            return nullptr;
        }
        return missionWindow.shown() ? missionWindow.root : mainCanvas;
    };
    keys->screenPreferred = [this]() -> engine::Button* {
        if (missionWindow.shown()) {
            return missionWindow.playButton;
        }
        return context.currentLevelButton != nullptr
                   ? context.currentLevelButton->node().GetComponent<engine::Button>()
                   : nullptr;
    };
    // The map brings the focused level to where the next level stands, so its neighbours
    // are there for the next move.
    keys->onScreenFocus = [this](engine::Button& button) {
        if (const auto* level = button.node().GetComponent<LevelButtonManager>();
            level != nullptr && !missionWindow.shown()) {
            ScrollToLevel(level->level);
        }
    };
}

void MainScreen::DisconnectKeys() {
    KeyControls* keys = uiManager != nullptr ? uiManager->keyControls() : nullptr;
    if (keys == nullptr) {
        return;
    }
    keys->screenScope = nullptr;
    keys->screenPreferred = nullptr;
    keys->onScreenFocus = nullptr;
    keys->navigator.SetScope(nullptr);
}

}  // namespace orbalune
