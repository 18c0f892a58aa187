#pragma once

#include "common/CodeManager.h"
#include "engine/Vec2.h"

union SDL_Event;

namespace orbalune::engine {
class InputRouter;
class SceneManager;
}  // namespace orbalune::engine

namespace orbalune::platform {

// Turns SDL's events into the engine's input calls: the mouse's left button is the finger
// (down, move while held, up), the right button is only held or not (the editor erases with
// it), the wheel scrolls, Escape (and a phone's back button) is the back key, losing the
// window's focus or hiding it sends the app to the background and getting it back brings it
// forward, and a new window size lays out every canvas again. Mouse positions come in window
// points and leave as pixels with the origin lower left, y up.
class SdlInput {
public:
    ORB_LOG_CLASS(SdlInput);

    SdlInput(engine::InputRouter* router, engine::SceneManager* scenes)
        : router_(router), scenes_(scenes) {}

    // Handles one event; false for events it had no use for.
    bool Handle(const SDL_Event& event);

    // Window points to pixels: the drawable's size over the window's (2 on a high-DPI screen).
    void SetScale(float scaleX, float scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    // The drawable's size in pixels; also lays out the canvases when it changed.
    void SetPixelSize(int width, int height);

    [[nodiscard]] engine::Vec2 ToScreen(int windowX, int windowY) const;
    [[nodiscard]] bool Paused() const { return paused_; }

private:
    void SetPaused(bool paused);

    engine::InputRouter* router_;
    engine::SceneManager* scenes_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool fingerDown_ = false;
    bool paused_ = false;
    engine::Vec2 lastPointer_{};
};

}  // namespace orbalune::platform
