#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"

namespace orbalune {

namespace engine {
class Runtime;
}  // namespace engine

// The screen controller of the game scene, as far as the game flow needs it: the name of the
// window in front (drives the back key and the screen report), the popups the flow slides in
// and out, game-time pause and the camera size the board and the launcher are laid out by.
class UIManager {
public:
    ORB_LOG_CLASS(UIManager);

    // Delay, in real seconds, before an opened window counts as the one in front.
    static constexpr float kOpenWindowDelay = 0.6f;

    UIManager() = default;
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;
    UIManager(UIManager&&) = delete;
    UIManager& operator=(UIManager&&) = delete;

    engine::Runtime* runtime = nullptr;

    // Empty while a window slides in or when no named window is in front.
    std::string currentWindow;
    std::string prevWindow;
    // The last name passed to OpenWindow (sent to the screen report).
    std::string currentWindowReport;
    // Every name passed to OpenWindow, in order (the screen report's journal).
    std::vector<std::string> windowHistory;

    float defaultCameraSize = 10.0f;
    float defaultCameraSizeHeight = 10.0f;
    float screenSizeValue = 1.7778f;

    // Popups and panels the game flow slides in and out.
    bool mainCanvasShown = true;
    bool startPopupShown = false;
    bool continueWindowShown = false;
    bool failPopupShown = false;
    bool failWindowShown = false;
    bool clearPopupShown = false;
    bool clearWindowShown = false;
    bool tutorialWindowShown = false;
    int bubbleTutorialBox = -1;
    bool paused = false;

    // Makes a named window current after the opening delay.
    void OpenWindow(std::string_view screen);
    // The window in front, or the one sliding in (what a player sees).
    [[nodiscard]] const std::string& FrontWindow() const { return currentWindowReport; }

    void Initialize();
    void ResolutionSet();
    void TimePause(bool pause);

private:
    engine::Sequence OpenWindowSequence(std::string screen);

    engine::SequenceHandle ieOpenWindow;
};

}  // namespace orbalune
