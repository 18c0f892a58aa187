#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>

#include "engine/Vec2.h"
#include "engine/input/Key.h"
#include "engine/input/Pad.h"

namespace orbalune::engine {

// What game code polls each frame: keys held and the edges of this frame, the first pointer,
// and the mouse's secondary (right) button for the editor, which never acts as the finger.
// InputRouter writes it; EndFrame clears the edges.
class InputState {
public:
    [[nodiscard]] bool GetKey(Key key) const { return held_.test(Index(key)); }
    [[nodiscard]] bool GetKeyDown(Key key) const { return down_.test(Index(key)); }
    [[nodiscard]] bool GetKeyUp(Key key) const { return up_.test(Index(key)); }
    // A game controller's buttons, held and pressed this frame, and its stick.
    [[nodiscard]] bool GetPad(PadButton button) const { return padHeld_.test(Index(button)); }
    [[nodiscard]] bool GetPadDown(PadButton button) const { return padDown_.test(Index(button)); }
    [[nodiscard]] float padAxis(PadAxis axis) const {
        const auto i = static_cast<std::size_t>(axis);
        return i < kPadAxisCount ? axes_[i] : 0.0f;
    }

    // The first pointer (the finger, or the mouse's left button).
    [[nodiscard]] bool pointerHeld() const { return pointerHeld_; }
    [[nodiscard]] bool pointerDownThisFrame() const { return pointerDown_; }
    [[nodiscard]] bool pointerUpThisFrame() const { return pointerUp_; }
    [[nodiscard]] Vec2 pointerPosition() const { return pointerPosition_; }
    // Where the first pointer went down last: a press and a move in one frame leave the
    // position elsewhere by the time the frame looks.
    [[nodiscard]] Vec2 pointerPressPosition() const { return pointerPressPosition_; }
    [[nodiscard]] Vec2 wheelDelta() const { return wheel_; }
    [[nodiscard]] bool secondaryHeld() const { return secondaryHeld_; }
    // Went down this frame, even when it is already up again (a quick click).
    [[nodiscard]] bool secondaryDownThisFrame() const { return secondaryDown_; }

    void EndFrame() {
        down_.reset();
        up_.reset();
        padDown_.reset();
        pointerDown_ = false;
        pointerUp_ = false;
        secondaryDown_ = false;
        wheel_ = {};
    }

    void SetKey(Key key, bool isDown) {
        const std::size_t i = Index(key);
        if (isDown) {
            if (!held_.test(i)) {
                down_.set(i);
            }
            held_.set(i);
        } else {
            if (held_.test(i)) {
                up_.set(i);
            }
            held_.reset(i);
        }
    }
    void SetPad(PadButton button, bool isDown) {
        const std::size_t i = Index(button);
        if (isDown && !padHeld_.test(i)) {
            padDown_.set(i);
        }
        padHeld_.set(i, isDown);
    }
    // Out-of-range and non-numbers read as the stick at rest.
    void SetPadAxis(PadAxis axis, float value) {
        const auto i = static_cast<std::size_t>(axis);
        if (i < kPadAxisCount) {
            axes_[i] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        }
    }
    void SetPointer(Vec2 position, bool held) {
        pointerPosition_ = position;
        if (held && !pointerHeld_) {
            pointerDown_ = true;
            pointerPressPosition_ = position;
        } else if (!held && pointerHeld_) {
            pointerUp_ = true;
        }
        pointerHeld_ = held;
    }
    void MovePointer(Vec2 position) { pointerPosition_ = position; }
    void AddWheel(Vec2 delta) { wheel_ += delta; }
    void SetSecondary(bool held) {
        if (held && !secondaryHeld_) {
            secondaryDown_ = true;
        }
        secondaryHeld_ = held;
    }
    // Forgets everything held, as when the app goes to the background.
    void ReleaseAll() {
        held_.reset();
        padHeld_.reset();
        axes_ = {};
        pointerHeld_ = false;
        secondaryHeld_ = false;
    }

private:
    static std::size_t Index(Key key) {
        const auto i = static_cast<std::size_t>(key);
        return i < kKeyCount ? i : 0;
    }
    static std::size_t Index(PadButton button) {
        const auto i = static_cast<std::size_t>(button);
        return i < kPadButtonCount ? i : 0;
    }

    std::bitset<kKeyCount> held_;
    std::bitset<kKeyCount> down_;
    std::bitset<kKeyCount> up_;
    std::bitset<kPadButtonCount> padHeld_;
    std::bitset<kPadButtonCount> padDown_;
    std::array<float, kPadAxisCount> axes_{};
    bool pointerHeld_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool secondaryHeld_ = false;
    bool secondaryDown_ = false;
    Vec2 pointerPosition_{};
    Vec2 pointerPressPosition_{};
    Vec2 wheel_{};
};

}  // namespace orbalune::engine
