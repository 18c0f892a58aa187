/*
 * Reads the keyboard and pad once a frame and turns them into either focus moves or aiming and
 * firing. Tick asks Scope who takes the input: a window in front wins, then whatever the main
 * screen offers, and with neither it goes to play. Play drives the shooter through its pointer
 * calls and presses the HUD's own buttons for swaps and boosters. Whether keys are in use, and
 * whether the stick has made its step, carries over between frames.
 */
#include "ui/KeyControls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input/InputState.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/InGameHud.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune {

namespace {

using engine::Key;
using engine::PadButton;

bool Down(const engine::InputState& in, Key key) {
    return in.GetKeyDown(key);
}

bool Pad(const engine::InputState& in, PadButton button) {
    return in.GetPadDown(button);
}

// The first button of a window that is not its way out.
engine::Button* WindowDefault(const UIWindow& window, const engine::FocusNavigator& navigator) {
    std::vector<engine::Button*> buttons;
    navigator.Collect(buttons);
    // Skipping the back button keeps a first Enter from closing the window. If it is the window's
    // only button the last line still returns it, and null means there is no button at all.
    for (engine::Button* b : buttons) {
        if (b != window.backButton) {
            return b;
        }
    }
    return buttons.empty() ? nullptr : buttons.front();
}

}  // namespace

engine::Vec2 KeyControls::AimDirection() const {
    // Sine goes to x and cosine to y because the angle is counted from straight up: 0 gives (0,
    // 1), 80 gives about (0.98, 0.17), and a negative angle points left.
    const float radians = aimDegrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(radians), std::cos(radians)};
}

// Null tells Tick that play takes the input. Both out values are reset first, so a window in front
// leaves mainScreen false and preferred null.
engine::Node* KeyControls::Scope(bool& mainScreen, engine::Button*& preferred) const {
    mainScreen = false;
    preferred = nullptr;
    if (const UIWindow* window = ui_.ShownFrontWindow()) {
        return window->root;
    }
    if (screenScope) {
        if (engine::Node* scope = screenScope()) {
            mainScreen = true;
            preferred = screenPreferred ? screenPreferred() : nullptr;
            return scope;
        }
    }
    return nullptr;
}

KeyControls::Moves KeyControls::StickSteps(const engine::InputState& input) {
    const float x = input.padAxis(engine::PadAxis::LeftX);
    const float y = input.padAxis(engine::PadAxis::LeftY);
    Moves m;
    // Two thresholds keep a trembling stick from stepping twice: a step needs 0.6, and the next
    // one comes only after the stick has dropped below 0.3. Going 0.7, 0.4, 0.7 therefore moves
    // the focus once.
    if (std::max(std::abs(x), std::abs(y)) < kStickStep * 0.5f) {
        stickOut_ = false;
        return m;
    }
    if (stickOut_ || std::max(std::abs(x), std::abs(y)) < kStickStep) {
        return m;
    }
    stickOut_ = true;
    if (std::abs(x) >= std::abs(y)) {
        (x < 0.0f ? m.left : m.right) = true;
    } else {
        (y < 0.0f ? m.down : m.up) = true;
    }
    return m;
}

void KeyControls::Tick(float deltaTime) {
    const engine::InputState* input = ui_.input;
    if (input == nullptr) {
        return;
    }
    if (input->pointerDownThisFrame()) {
        // The mouse is in use again: the focus ring goes until a key is pressed.
        keysInUse_ = false;
    }
    if (Pad(*input, PadButton::Start)) {
        ui_.OnBackKey();
    }
    bool mainScreen = false;
    engine::Button* preferred = nullptr;
    engine::Node* scope = Scope(mainScreen, preferred);
    // A starting button is chosen only when the scope changes; doing it each frame would pull the
    // focus back from wherever the player had moved it.
    if (scope != navigator.scope()) {
        navigator.SetScope(scope, preferred);
        // A window opens on its first button that is not its way out.
        const UIWindow* window = mainScreen ? nullptr : ui_.ShownFrontWindow();
        if (window != nullptr) {
            navigator.Focus(WindowDefault(*window, navigator));
        }
    } else {
        navigator.SetScope(scope);
    }
    if (scope != nullptr) {
        Navigate(*input, *scope, mainScreen);
    } else {
        Play(*input, deltaTime);
    }
    navigator.ShowRing(keysInUse_ && scope != nullptr);
}

void KeyControls::Navigate(const engine::InputState& input, engine::Node& /*scope*/,
                           bool mainScreen) {
    // Called ahead of the returns below, because the stick's way back to the centre has to be
    // noticed in frames without a key too.
    const Moves stick = StickSteps(input);
    const bool left = Down(input, Key::Left) || Pad(input, PadButton::DpadLeft) || stick.left;
    const bool right = Down(input, Key::Right) || Pad(input, PadButton::DpadRight) || stick.right;
    const bool up = Down(input, Key::Up) || Pad(input, PadButton::DpadUp) || stick.up;
    const bool down = Down(input, Key::Down) || Pad(input, PadButton::DpadDown) || stick.down;
    const bool tab = Down(input, Key::Tab);
    const bool press =
        Down(input, Key::Enter) || Down(input, Key::Space) || Pad(input, PadButton::A);
    const bool any = left || right || up || down || tab || press;
    if (!any) {
        if (Pad(input, PadButton::B)) {
            ui_.OnBackKey();
        }
        return;
    }
    if (!keysInUse_) {
        // The first key after the mouse shows where the focus is before it acts.
        keysInUse_ = true;
        return;
    }
    engine::Button* before = navigator.focused();
    if (tab) {
        navigator.Next(input.GetKey(Key::Shift) ? -1 : 1);
    } else if (left || right || up || down) {
        const engine::Vec2 way{left ? -1.0f : right ? 1.0f : 0.0f, up ? 1.0f : down ? -1.0f : 0.0f};
        navigator.Move(way);
    } else if (press) {
        navigator.Press();
        return;
    }
    // onScreenFocus hears only of a real change: a move that ends on the same button reports
    // nothing.
    if (mainScreen && onScreenFocus && navigator.focused() != nullptr &&
        navigator.focused() != before) {
        onScreenFocus(*navigator.focused());
    }
}

void KeyControls::Play(const engine::InputState& input, float deltaTime) {
    BubbleShooter* shooter = ui_.bubbleShooter;
    const GameManager* game = ui_.gameManager;
    InGameHud* hud = ui_.hud();
    if (shooter == nullptr || game == nullptr || !game->inGame) {
        return;
    }
    // Turning: the keys and the d-pad at a steady speed, the stick as far as it is pushed.
    float turn = 0.0f;
    if (input.GetKey(Key::Left) || input.GetPad(PadButton::DpadLeft)) {
        turn -= 1.0f;
    }
    if (input.GetKey(Key::Right) || input.GetPad(PadButton::DpadRight)) {
        turn += 1.0f;
    }
    const float stick = input.padAxis(engine::PadAxis::LeftX);
    if (std::abs(stick) > kStickDeadZone) {
        turn += stick;
    }
    const float speed = input.GetKey(Key::Shift) ? kFineTurnSpeed : kTurnSpeed;
    const bool fire = Down(input, Key::Up) || Down(input, Key::Space) || Down(input, Key::Enter) ||
                      Pad(input, PadButton::A);
    const bool swap = Down(input, Key::Down) || Down(input, Key::Tab) || Pad(input, PadButton::B);
    if (turn != 0.0f || fire) {
        keysInUse_ = true;
        shooter->keyAim = true;
    }
    if (turn != 0.0f) {
        // The inner clamp stops key and stick together from turning faster than one alone: Right
        // plus a stick at 0.6 makes 1.6, cut to 1. A frame of 1/60 s then turns 1.5 degrees, or
        // 0.25 with Shift.
        aimDegrees = std::clamp(aimDegrees + std::clamp(turn, -1.0f, 1.0f) * speed * deltaTime,
                                -kMaxAimDegrees, kMaxAimDegrees);
    }
    if (shooter->keyAim) {
        AimShooter();
    }
    // Firing lifts the pointer, so it has to follow AimShooter, which puts it down. A fire key
    // sets keyAim itself, so even a shot without turning gets its press first.
    if (fire) {
        shooter->PointerUp();
    }
    if (swap && hud != nullptr && hud->swapButton != nullptr) {
        hud->swapButton->Press();
    }
    constexpr std::array<Key, 4> kBoosterKeys{Key::Num1, Key::Num2, Key::Num3, Key::Num4};
    constexpr std::array<PadButton, 4> kBoosterPads{
        PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::LeftTrigger,
        PadButton::RightTrigger};
    // The index picks the key, the button in the HUD's row and the number compared with
    // specialBubbleNumber, so both lists must keep the order of the boosters.
    for (std::size_t i = 0; i < kBoosterKeys.size(); ++i) {
        if (!Down(input, kBoosterKeys[i]) && !Pad(input, kBoosterPads[i])) {
            continue;
        }
        // The ready booster's own key puts it back, as its button's second tap does.
        if (shooter->specialBubbleNumber == static_cast<int>(i) && hud != nullptr &&
            hud->cancelButton != nullptr) {
            hud->cancelButton->Press();
        } else if (hud != nullptr && hud->boosters[i].button != nullptr) {
            hud->boosters[i].button->Press();
        }
    }
}

void KeyControls::AimShooter() {
    BubbleShooter& s = *ui_.bubbleShooter;
    // The same finger the mouse would be, held where the keys aim.
    s.SetPointer(s.ShooterPosition() + AimDirection() * kAimReach, true);
    // The press is made once; while it lasts, the moved pointer only needs the guide line drawn
    // again.
    if (!s.pointerDown) {
        s.PointerDown();
    } else {
        s.DrawGuideLine();
    }
}

}  // namespace orbalune
