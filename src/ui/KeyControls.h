#pragma once

#include <functional>

#include "common/CodeManager.h"
#include "engine/Vec2.h"
#include "engine/scene/FocusNavigator.h"

namespace orbalune {

namespace engine {
class Button;
class InputState;
class Node;
}  // namespace engine

class UIManager;

// The keyboard and a game controller, as desktop players of the genre expect. In play:
// Left/Right (pad stick or d-pad) turn the aim, Shift in fine steps; Up, Space or Enter (pad A)
// fire; Down or Tab (pad B) swap; 1 to 4 (pad shoulders and triggers) ready a booster, or put
// the ready one back. The guide line follows the turned aim as it follows the mouse. With a
// window in front, or on the map: the arrows (stick, d-pad) and Tab move a visible focus and
// Enter or Space (pad A) press it; pad B is the back key. Escape is the back key everywhere
// (UIManager) and pad Start goes the same way, so it pauses play.
class KeyControls {
public:
    ORB_LOG_CLASS(KeyControls);

    // Degrees a second the aim turns, and with Shift held.
    static constexpr float kTurnSpeed = 90.0f;
    static constexpr float kFineTurnSpeed = 15.0f;
    // The aim stays this far from the horizontal each way, well above the launcher's limit.
    static constexpr float kMaxAimDegrees = 80.0f;
    static constexpr float kStickDeadZone = 0.25f;
    // A stick pushed past this moves the focus once, until it comes back.
    static constexpr float kStickStep = 0.6f;
    // How far from the launcher the key-held finger is put along the aim (world units).
    static constexpr float kAimReach = 20.0f;

    explicit KeyControls(UIManager& ui) : ui_(ui) {}

    // What the main screen offers for the focus (the level map, or its level start window);
    // null while it is not in front. Set by the main screen.
    std::function<engine::Node*()> screenScope;
    // The button the focus starts on in that scope (the level to play next).
    std::function<engine::Button*()> screenPreferred;
    // Told each time the focus moves on the main screen (the map scrolls to the button).
    std::function<void(engine::Button&)> onScreenFocus;

    // The aim turned by keys, in degrees from straight up (right positive).
    float aimDegrees = 0.0f;
    engine::FocusNavigator navigator;

    // Once a frame, after the frame's input came in.
    void Tick(float deltaTime);
    // The direction the keys aim along.
    [[nodiscard]] engine::Vec2 AimDirection() const;

private:
    struct Moves {
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
    };

    void Play(const engine::InputState& input, float deltaTime);
    void Navigate(const engine::InputState& input, engine::Node& scope, bool mainScreen);
    void AimShooter();
    [[nodiscard]] engine::Node* Scope(bool& mainScreen, engine::Button*& preferred) const;
    [[nodiscard]] Moves StickSteps(const engine::InputState& input);

    UIManager& ui_;
    // The keys have been used since the last press of the mouse (the ring shows).
    bool keysInUse_ = false;
    bool stickOut_ = false;
};

}  // namespace orbalune
