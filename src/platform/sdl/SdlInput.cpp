/*
 * Translates SDL events into calls on the input router, with window positions converted to the
 * game's screen. Handle offers each event to pad_ first, then deals with mouse, keys, text and
 * window changes, and returns whether the event was used. SetFit supplies the geometry behind
 * ToScreen and OnScreen and passes it on to the scenes. fingerDown_ and lastPointer_ tie a press
 * to its release, also when SetPaused has to end the press early.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <string>

#include "engine/input/InputRouter.h"
#include "engine/input/Key.h"
#include "engine/scene/SceneManager.h"

namespace orbalune::platform {

namespace {

// The three ranges are mapped by offset, so the letters, digits and function keys in engine::Key
// must each stay consecutive and in order: SDLK_c is two past SDLK_a and becomes Key::A + 2.
engine::Key MapKey(SDL_Keycode k) {
    using engine::Key;
    if (k >= SDLK_a && k <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    }
    switch (k) {
        // Escape and the Android back button share one key, which Handle sends to BackKey rather
        // than KeyDown.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        default:
            return Key::Unknown;
    }
}

// Left and right variants count alike, since the KMOD masks cover both sides.
engine::KeyModifiers MapModifiers(Uint16 mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
}

}  // namespace

// Scales the window position first, then flips y, because SDL counts down from the top and the fit
// counts up from the bottom: with a window height of 800, a y of 100 scaled by 2 becomes 600.
engine::Vec2 SdlInput::ToScreen(int windowX, int windowY) const {
    const float x = static_cast<float>(windowX) * scaleX_;
    const float y = static_cast<float>(windowY) * scaleY_;
    return fit_.ToScreen({x, fit_.window().y - y});
}

// Needs the same scaling and flip as ToScreen; if the two differed, presses near the edge would be
// judged at another place than they are delivered.
bool SdlInput::OnScreen(int windowX, int windowY) const {
    const float x = static_cast<float>(windowX) * scaleX_;
    const float y = static_cast<float>(windowY) * scaleY_;
    return fit_.Contains({x, fit_.window().y - y});
}

void SdlInput::SetFit(const engine::ScreenFit& fit) {
    if (fit == fit_) {
        return;
    }
    // Has to be worked out before fit_ is overwritten. A fit that only moved the area reaches the
    // scenes without a new screen size.
    const bool resized = fit.area().Size() != fit_.area().Size();
    fit_ = fit;
    if (scenes_ == nullptr) {
        return;
    }
    scenes_->SetScreenFit(fit);
    // An empty area is not announced as a size; the next real one differs from it and is announced
    // then.
    if (resized && fit.area().width > 0.0f && fit.area().height > 0.0f) {
        scenes_->SetScreenSize(fit.area().Size());
    }
}

void SdlInput::SetPaused(bool paused) {
    // Several window events can report one change, such as minimised and focus lost, so repeats
    // stop here and the router hears of each change once.
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    // The press ends at the last known position, before the router is told of the pause. The real
    // button release that may follow finds fingerDown_ false and is ignored.
    if (paused && fingerDown_ && router_ != nullptr) {
        // A finger cannot stay down while the app is away.
        router_->PointerUp(lastPointer_);
        fingerDown_ = false;
    }
    ORB_LOG(paused ? "to the background" : "back in front");
    if (router_ != nullptr) {
        router_->ApplicationPause(paused);
    }
}

bool SdlInput::Handle(const SDL_Event& event) {
    // Without a router nothing is handled, not even the window events that would change the paused
    // state.
    if (router_ == nullptr) {
        return false;
    }
    if (pad_.Handle(event, *router_)) {
        return true;
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (!OnScreen(event.button.x, event.button.y)) {
                return false;  // on the backdrop beside the screen
            }
            // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID; those are left
            // out here and in the cases below.
            if (event.button.button == SDL_BUTTON_RIGHT &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                router_->SecondaryButton(ToScreen(event.button.x, event.button.y), true);
                return true;
            }
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            lastPointer_ = ToScreen(event.button.x, event.button.y);
            fingerDown_ = true;
            router_->PointerDown(lastPointer_);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            // There is no OnScreen check for moves, so a drag that leaves the screen area keeps
            // reporting its position.
            lastPointer_ = ToScreen(event.motion.x, event.motion.y);
            router_->PointerMove(lastPointer_);
            return true;
        case SDL_MOUSEBUTTONUP:
            // Passed on wherever the pointer is, so a right press that began on the screen still
            // gets its release beside it.
            if (event.button.button == SDL_BUTTON_RIGHT &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                router_->SecondaryButton(ToScreen(event.button.x, event.button.y), false);
                return true;
            }
            // A left release counts only after a press that was accepted, so one that began on the
            // backdrop does not send a lone PointerUp. Where the release happens does not matter.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID ||
                !fingerDown_) {
                return false;
            }
            lastPointer_ = ToScreen(event.button.x, event.button.y);
            fingerDown_ = false;
            router_->PointerUp(lastPointer_);
            return true;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            // The pointer position is asked from SDL here, and decides both whether the wheel
            // counts and where it acts.
            SDL_GetMouseState(&x, &y);
            if (!OnScreen(x, y)) {
                return false;
            }
            // With natural scrolling SDL reports reversed values; multiplying by -1 turns a
            // flipped -1 back into 1.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            router_->Wheel(ToScreen(x, y),
                           {event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            return true;
        }
        case SDL_KEYDOWN: {
            const engine::Key key = MapKey(event.key.keysym.sym);
            if (key == engine::Key::Back) {
                // Holding the key goes back one time only; the repeats are still reported as used.
                if (event.key.repeat == 0) {
                    router_->BackKey();
                }
                return true;
            }
            if (key != engine::Key::Unknown) {
                router_->KeyDown(key, MapModifiers(event.key.keysym.mod));
            }
            return key != engine::Key::Unknown;
        }
        case SDL_KEYUP: {
            const engine::Key key = MapKey(event.key.keysym.sym);
            if (key != engine::Key::Unknown) {
                router_->KeyUp(key);
            }
            return key != engine::Key::Unknown;
        }
        // Typed characters arrive here apart from SDL_KEYDOWN, so one keystroke can reach the
        // router both as a key and as text.
        case SDL_TEXTINPUT:
            router_->TextInput(static_cast<const char*>(event.text.text));
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // Losing focus is enough to pause, even while the window stays visible.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPaused(true);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetPaused(false);
                    return true;
                default:
                    return false;
            }
        // Mobile systems announce the switch with these application events, which lead to the same
        // pause as the window events.
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            return true;
        default:
            return false;
    }
}

}  // namespace orbalune::platform
