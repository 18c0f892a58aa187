#pragma once

#include <bitset>

#include "engine/Vec2.h"
#include "engine/input/Key.h"

namespace orbalune::engine {

// What game code polls each frame: keys held and the edges of this frame, the first pointer,
// and the mouse's secondary (right) button for the editor, which never acts as the finger.
// InputRouter writes it; EndFrame clears the edges.
class InputState {
public:
    [[nodiscard]] bool GetKey(Key key) const { return held_.test(Index(key)); }
    [[nodiscard]] bool GetKeyDown(Key key) const { return down_.test(Index(key)); }
    [[nodiscard]] bool GetKeyUp(Key key) const { return up_.test(Index(key)); }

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
        pointerHeld_ = false;
        secondaryHeld_ = false;
    }

private:
    static std::size_t Index(Key key) {
        const auto i = static_cast<std::size_t>(key);
        return i < kKeyCount ? i : 0;
    }

    std::bitset<kKeyCount> held_;
    std::bitset<kKeyCount> down_;
    std::bitset<kKeyCount> up_;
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
