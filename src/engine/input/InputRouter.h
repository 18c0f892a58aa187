#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Vec2.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputState.h"
#include "engine/scene/Signal.h"

namespace orbalune::engine {

class Canvas;
class Node;
class SceneManager;
class Widget;

// Hands input to the UI as plain calls: the platform, the tests and the headless sim all drive
// the same path. A pointer event goes to the topmost live raycast target under the pointer
// (canvases by sortingOrder, then later in the tree is on top), then to the nearest widget from
// there up that takes that kind of event. The widget that took a down gets its up wherever the
// pointer is by then; it is clicked only when the up is over it again. A drag past
// dragThreshold goes to the nearest drag taker, and when that is not the pressed widget the
// press ends there without a click (a list scrolled by dragging over its buttons).
class InputRouter {
public:
    explicit InputRouter(SceneManager& scenes) : scenes_(scenes) {}
    ~InputRouter() = default;
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    InputRouter(InputRouter&&) = delete;
    InputRouter& operator=(InputRouter&&) = delete;

    // Off: pointer, wheel, key and text events are dropped (while scenes hand over).
    bool enabled = true;
    float dragThreshold = 10.0f;  // pixels

    // Fired on ApplicationPause: true going to the background, false coming back.
    Signal<bool> onApplicationPause;

    // Clears the frame's edges in state() once the frame's logic has seen them, so events fed
    // between frames show in the next one.
    void EndFrame() { state_.EndFrame(); }
    // Calls EndFrame at the very end of every frame of this runtime, for as long as this router
    // exists (either may be destroyed first).
    void AttachTo(Runtime& runtime);

    void PointerDown(Vec2 screen, int pointerId = 0);
    void PointerMove(Vec2 screen, int pointerId = 0);
    void PointerUp(Vec2 screen, int pointerId = 0);
    void Wheel(Vec2 screen, Vec2 delta);
    // The mouse's secondary button: only held state and the pointer's place, no widget events,
    // so it never presses what the finger would.
    void SecondaryButton(Vec2 screen, bool held);
    void KeyDown(Key key, KeyModifiers modifiers = {});
    void KeyUp(Key key);
    // A game controller: its buttons and its stick, polled through state().
    void PadButtonDown(PadButton button);
    void PadButtonUp(PadButton button);
    void PadAxisMoved(PadAxis axis, float value);
    void TextInput(std::string_view utf8);
    // The phone's back key (Escape on desktop): state().GetKeyDown(Key::Back) this frame.
    void BackKey() { KeyDown(Key::Back); }
    void ApplicationPause(bool paused);

    [[nodiscard]] const InputState& state() const { return state_; }

    // The topmost live raycast target under a screen point, or nullptr.
    [[nodiscard]] Widget* RaycastTarget(Vec2 screen);
    // The widget that would take a press at a screen point, or nullptr.
    [[nodiscard]] Widget* PressTargetAt(Vec2 screen);
    // The widget with the keyboard focus, or nullptr.
    [[nodiscard]] Widget* focused() const;
    void SetFocus(Widget* widget);

private:
    struct Press {
        int pointerId = 0;
        Widget* press = nullptr;
        std::weak_ptr<const void> pressAlive;
        Widget* drag = nullptr;
        std::weak_ptr<const void> dragAlive;
        Vec2 pressPosition{};
        Vec2 lastPosition{};
        bool dragging = false;
        bool eligibleForClick = true;
    };
    enum class Kind { Press, Drag, Scroll };

    [[nodiscard]] static Widget* Handler(Widget* hit, Kind kind);
    Press* FindPress(int pointerId);
    void ReleasePress(Press& p, Vec2 screen, bool allowClick);

    SceneManager& scenes_;
    InputState state_;
    std::vector<Press> presses_;
    std::vector<Canvas*> canvases_;  // reused per raycast
    Widget* focused_ = nullptr;
    std::weak_ptr<const void> focusedAlive_;
    std::shared_ptr<InputRouter*> token_ = std::make_shared<InputRouter*>(this);
};

}  // namespace orbalune::engine
