#pragma once

#include <memory>
#include <vector>

#include "engine/Vec2.h"
#include "engine/scene/Color.h"

namespace orbalune::engine {

class Button;
class Node;

// Keyboard and pad focus over the buttons of one part of the screen (a window, the level map):
// arrows move it to the nearest button that way, Tab walks the buttons in order, Enter presses
// the focused one. A ring of four bars drawn around the focused button shows where it is; the
// ring is a child of that button, so it moves, hides and goes away with it.
class FocusNavigator {
public:
    static constexpr float kRingWidth = 8.0f;  // canvas units
    static constexpr float kRingGap = 6.0f;
    static constexpr const char* kRingName = "FocusRing";

    Color ringColor{1.0f, 0.86f, 0.25f, 1.0f};

    FocusNavigator() = default;
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;
    FocusNavigator(FocusNavigator&&) = delete;
    FocusNavigator& operator=(FocusNavigator&&) = delete;

    // The part of the screen the focus moves in; null: none. A new scope takes `preferred` (or
    // its first button); the same scope keeps its focus while that button can still be pressed.
    void SetScope(Node* scope, Button* preferred = nullptr);
    [[nodiscard]] Node* scope() const;
    [[nodiscard]] Button* focused() const;

    // The buttons of the scope that can be pressed now, in tree order.
    void Collect(std::vector<Button*>& out) const;
    // To the nearest button whose centre lies that way (off-axis distance counting double);
    // false when there is none.
    bool Move(Vec2 direction);
    // To the next (+1) or previous (-1) button in tree order, wrapping.
    bool Next(int step);
    // Presses the focused button; false when there is none or it does not answer.
    bool Press();
    void Focus(Button* button);

    // The ring is drawn only while shown (the keys are in use).
    void ShowRing(bool shown);
    [[nodiscard]] bool ringShown() const { return ringShown_; }
    // The ring node, or null while none is drawn.
    [[nodiscard]] Node* ring() const;

private:
    void ValidateFocus();
    void PlaceRing();
    void DropRing();

    Node* scope_ = nullptr;
    std::weak_ptr<const void> scopeAlive_;
    Button* focused_ = nullptr;
    std::weak_ptr<const void> focusedAlive_;
    Node* ring_ = nullptr;
    std::weak_ptr<const void> ringAlive_;
    bool ringShown_ = false;
    mutable std::vector<Button*> scratch_;
};

}  // namespace orbalune::engine
