#pragma once

#include "common/CodeManager.h"
#include "engine/ScreenFit.h"
#include "engine/Vec2.h"
#include "platform/sdl/SdlPad.h"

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
// points and leave as pixels of the screen (the part of the window the game is shown in), with
// the origin lower left, y up; a press outside that screen reaches nothing.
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
    // Where the screen sits in the drawable; also lays out the canvases when its size changed.
    void SetFit(const engine::ScreenFit& fit);

    [[nodiscard]] engine::Vec2 ToScreen(int windowX, int windowY) const;
    // Whether a window point falls on the screen.
    [[nodiscard]] bool OnScreen(int windowX, int windowY) const;
    [[nodiscard]] bool Paused() const { return paused_; }

private:
    void SetPaused(bool paused);

    engine::InputRouter* router_;
    SdlPad pad_;
    engine::SceneManager* scenes_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    engine::ScreenFit fit_;
    bool fingerDown_ = false;
    bool paused_ = false;
    engine::Vec2 lastPointer_{};
};

}  // namespace orbalune::platform
