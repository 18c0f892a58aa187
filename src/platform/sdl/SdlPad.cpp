/*
 * Translates SDL's controller events into down, up and axis calls on the router passed in with
 * each event. Buttons are mapped one to one, the left stick is scaled to -1 to 1, and the analog
 * triggers become button presses through a held flag that remembers what was last sent. The calls
 * carry no controller id, so several open controllers act as one pad and share the two trigger
 * flags.
 */
#include "platform/sdl/SdlPad.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/input/InputRouter.h"
#include "engine/input/Pad.h"

namespace orbalune::platform {

namespace {

// Triggers are absent because SDL reports them as axes; a button without a match, such as the
// guide button, gives nullopt.
std::optional<engine::PadButton> MapButton(Uint8 button) {
    using engine::PadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// Sint16 reaches one step further down than up: -32768 / 32767 is about -1.00003, which the clamp
// brings back to -1.
float AxisValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlPad::~SdlPad() {
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerClose(c);
    }
}

// Two thresholds keep a trigger resting near the press point from flickering. A raw value of 16384
// (0.50002) sends down, easing back to 10000 (0.305) sends nothing, and 8000 (0.244) sends up.
void SdlPad::Trigger(bool left, float value, engine::InputRouter& router) {
    bool& held = left ? leftTrigger_ : rightTrigger_;
    const engine::PadButton button =
        left ? engine::PadButton::LeftTrigger : engine::PadButton::RightTrigger;
    if (!held && value >= kTriggerPress) {
        held = true;
        router.PadButtonDown(button);
    } else if (held && value < kTriggerPress * 0.5f) {
        held = false;
        router.PadButtonUp(button);
    }
}

bool SdlPad::Handle(const SDL_Event& event, engine::InputRouter& router) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here "which" is a device index; in the removed event below it is an instance id.
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
                controllers_.push_back(c);
                const char* name = SDL_GameControllerName(c);
                ORB_LOG(std::string("controller: ") + (name != nullptr ? name : "unnamed"));
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
            if (gone != nullptr) {
                // Dropped from the list before closing, so the destructor does not close it again.
                std::erase(controllers_, gone);
                SDL_GameControllerClose(gone);
            }
            // Nothing stays held on a pad that is gone.
            for (std::size_t i = 0; i < engine::kPadButtonCount; ++i) {
                // Sent whether or not the button was down; the cast relies on the enum values
                // counting up from 0.
                router.PadButtonUp(static_cast<engine::PadButton>(i));
            }
            router.PadAxisMoved(engine::PadAxis::LeftX, 0.0f);
            router.PadAxisMoved(engine::PadAxis::LeftY, 0.0f);
            // A flag left true would make Trigger swallow the next press.
            leftTrigger_ = rightTrigger_ = false;
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A button without a match sends nothing but still counts as handled.
            if (const auto button = MapButton(event.cbutton.button)) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                    router.PadButtonDown(*button);
                } else {
                    router.PadButtonUp(*button);
                }
            }
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const float value = AxisValue(event.caxis.value);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    router.PadAxisMoved(engine::PadAxis::LeftX, value);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL counts down as positive; the engine's y goes up.
                    router.PadAxisMoved(engine::PadAxis::LeftY, -value);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    Trigger(true, value, router);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    Trigger(false, value, router);
                    break;
                default:
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace orbalune::platform
