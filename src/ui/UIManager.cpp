#include "ui/UIManager.h"

#include "engine/Runtime.h"

namespace orbalune {

UIManager::~UIManager() {
    if (runtime != nullptr) {
        runtime->sequences().StopAll(this);
    }
}

void UIManager::OpenWindow(std::string_view screen) {
    prevWindow = currentWindow == "pause" ? std::string() : currentWindow;
    if (runtime != nullptr) {
        runtime->sequences().StopSequence(ieOpenWindow);
    }
    if (screen.empty()) {
        currentWindow = prevWindow;
        return;
    }
    currentWindowReport = std::string(screen);
    windowHistory.push_back(currentWindowReport);
    currentWindow.clear();
    if (runtime == nullptr) {
        currentWindow = currentWindowReport;
        return;
    }
    ieOpenWindow =
        runtime->sequences().StartSequence(this, OpenWindowSequence(std::string(screen)));
}

engine::Sequence UIManager::OpenWindowSequence(std::string screen) {
    // Real time, so a paused game still finishes opening its pause window.
    co_await engine::WaitRealtime(kOpenWindowDelay);
    currentWindow = std::move(screen);
}

void UIManager::Initialize() {
    ResolutionSet();
}

void UIManager::ResolutionSet() {
    // Portrait reference: the camera shows 10 units of half-height on a 16:9 screen.
    defaultCameraSize = defaultCameraSizeHeight * (screenSizeValue / 1.7778f);
}

void UIManager::TimePause(bool pause) {
    paused = pause;
    if (runtime != nullptr) {
        runtime->time().timeScale = pause ? 0.0f : 1.0f;
    }
}

}  // namespace orbalune
