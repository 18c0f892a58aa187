/*
 * Takes the editor into a test game and back. GoToTest asks first if there are unsaved edits,
 * AskTest handles the answer, and TestMode fills EditorStatic and starts the load sequence. The
 * editor is hidden only after the host reports the game as loaded, and TestEnded shows it again.
 * isLoadScene blocks a second start while a load is running. ToggleScreenMode sets the screen
 * shape kept in EditorStatic.
 */
#include <algorithm>

#include "editor/EditorManager.h"
#include "editor/EditorStatic.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace orbalune {

// ---------------------------------------------------------------------------------------------
// Test play

void EditorManager::GoToTest() {
    // Puts the real grid size back into the fields, so a size typed but not applied is dropped
    // even if no test starts.
    GridInfoReload();
    if (isLoadScene) {
        return;
    }
    if (levelEdit) {
        popup = EditorPopup::TestQuestion;
        isPopupOn = true;
        return;
    }
    TestMode();
}

void EditorManager::AskTest(bool save) {
    // Without a save the game plays the file as saved, and the edits wait in the grid, still
    // marked, for the designer to come back to.
    if (save && !DataSave()) {
        TogglePopup(false);
        return;
    }
    TestMode();
}

void EditorManager::TestMode() {
    // Tested again because AskTest comes here without passing through GoToTest.
    if (isLoadScene) {
        return;
    }
    engine::Log::Info(ORB_PREFIX() + "Load Game Scene");
    // These are filled before the sequence starts, so they are in place when the host is asked to
    // load the game.
    EditorStatic::testLevel = level;
    EditorStatic::isGame = true;
    EditorStatic::gridX = gridSizeX;
    EditorStatic::gridY = gridSizeY;
    EditorStatic::editorTutorialOn = tutorialSwitch;
    loadSceneSeq_ = runtime_.sequences().StartSequence(this, LoadSceneSequence());
}

engine::Sequence EditorManager::LoadSceneSequence() {
    DebugLog(text.Get(EditorMsg::Loading), PrintLog::kGreen);
    isLoadScene = true;
    // Without a host, or if it refuses, the flags go back to their editor state. Leaving
    // isLoadScene set would block every later test.
    if (testHost == nullptr || !testHost->BeginLoadGame()) {
        EditorStatic::isGame = false;
        isLoadScene = false;
        TogglePopup(false);
        DebugLog(text.Get(EditorMsg::TestBlocked, {"no game scene"}), PrintLog::kRed);
        co_return;
    }
    // A host that disappears also ends the wait; otherwise the sequence would hang with
    // isLoadScene set.
    co_await engine::Until([this] { return testHost == nullptr || testHost->GameLoaded(); });
    TogglePopup(false);
    ActivateTestMode(true);
    isLoadScene = false;
}

void EditorManager::ActivateTestMode(bool isGame) {
    hiddenForTest = isGame;
}

void EditorManager::TestEnded() {
    EditorStatic::isGame = false;
    ActivateTestMode(false);
    // The held state from before the test is forgotten, so it does not carry over into editing.
    leftWasHeld_ = false;
}

void EditorManager::ToggleScreenMode(int toggle, bool isOn) {
    if (toggle < 0 || toggle > 2) {
        return;
    }
    // The others are cleared before this one is set, so switching on leaves exactly one on.
    if (isOn) {
        screenModeToggle.fill(false);
    }
    screenModeToggle[static_cast<std::size_t>(toggle)] = isOn;
    if (!isOn) {
        // The defaults return only when the last toggle goes off. If 1 is switched on and 0 then
        // reports off, 1 is still set and its values stay.
        if (std::none_of(screenModeToggle.begin(), screenModeToggle.end(),
                         [](bool b) { return b; })) {
            EditorStatic::landscapeMode = false;
            EditorStatic::deviceRatio = 1.7777778f;
            EditorStatic::deviceHeight = 1920.0f;
            EditorStatic::cameraRatio = 1.125f;
        }
        return;
    }
    switch (toggle) {
        case 0:
            EditorStatic::landscapeMode = false;
            // The figures belong together: 1080 times 1.7777778 is 1920, and 2 divided by it is
            // 1.125. The next case keeps the same relation, with 2320 and about 0.931.
            EditorStatic::deviceRatio = 1.7777778f;
            EditorStatic::deviceHeight = 1920.0f;
            EditorStatic::cameraRatio = 1.125f;
            break;
        case 1:
            EditorStatic::landscapeMode = false;
            EditorStatic::deviceRatio = 2.148148f;
            EditorStatic::deviceHeight = 2320.0f;
            EditorStatic::cameraRatio = 0.931f;
            break;
        default:
            // Landscape changes only this flag; the ratios and height keep the values of the mode
            // before it.
            EditorStatic::landscapeMode = true;
            break;
    }
}

}  // namespace orbalune
