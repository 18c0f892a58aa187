#pragma once

#include <vector>

#include "common/CodeManager.h"

union SDL_Event;
// SDL names its controller type so; declared here to keep SDL out of the header.
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier)

namespace orbalune::engine {
class InputRouter;
}  // namespace orbalune::engine

namespace orbalune::platform {

// Game controllers through SDL's game-controller API: each one is opened when it is plugged in
// (SDL reports those already there at start the same way) and closed when it goes. Its buttons,
// its left stick and its triggers (pressed past half way) reach the engine as pad calls.
class SdlPad {
public:
    ORB_LOG_CLASS(SdlPad);

    // A trigger counts as pressed past this share of its travel, and as let go below half of it.
    static constexpr float kTriggerPress = 0.5f;

    SdlPad() = default;
    ~SdlPad();
    SdlPad(const SdlPad&) = delete;
    SdlPad& operator=(const SdlPad&) = delete;
    SdlPad(SdlPad&&) = delete;
    SdlPad& operator=(SdlPad&&) = delete;

    // Handles one controller event; false for any other event.
    bool Handle(const SDL_Event& event, engine::InputRouter& router);

private:
    void Trigger(bool left, float value, engine::InputRouter& router);

    std::vector<_SDL_GameController*> controllers_;
    bool leftTrigger_ = false;
    bool rightTrigger_ = false;
};

}  // namespace orbalune::platform
