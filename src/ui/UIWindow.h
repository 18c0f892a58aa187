#pragma once

#include <functional>
#include <string>

#include "engine/Tween.h"

namespace orbalune {

namespace engine {
class Button;
class CanvasGroup;
class Node;
class TweenRunner;
}  // namespace engine

// One screen group of the play screen: a full-screen node (a dimmed backdrop that blocks the
// field) and a panel that slides up from below with a slight overshoot and back down. Slides
// run on unscaled time, so a paused game still opens and closes its pause window.
class UIWindow {
public:
    static constexpr float kSlideIn = 0.35f;
    static constexpr float kSlideOut = 0.22f;
    // Where the panel waits below the screen, in canvas units.
    static constexpr float kOffscreen = -1600.0f;

    UIWindow() = default;
    UIWindow(std::string windowName, engine::Node& rootNode, engine::Node& panelNode);

    std::string name;
    engine::Node* root = nullptr;
    engine::Node* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    // Pressed by the back key while this window is in front (null: the back key does nothing).
    engine::Button* backButton = nullptr;
    // A popup without a backdrop (banners) lets the play field show and be seen.
    bool slides = true;
    // Redraws the window's content from the game; run when it is shown and each frame after.
    std::function<void()> refresh;
    std::function<void()> onShow;
    // For a window whose flag the game flow keeps itself (not a UIManager flag): whether it
    // should be shown now, asked each frame.
    std::function<bool()> shownWhen;

    [[nodiscard]] bool shown() const { return shown_; }
    // Shows and slides in; without tweens it is in place at once.
    void SlideIn(engine::TweenRunner* tweens);
    // Slides out and hides at the end.
    void SlideOut(engine::TweenRunner* tweens);
    // Brings it to the given state without animation.
    void Snap(bool show);

private:
    // Heights from the panel's own place (where it was built), so a panel built off the
    // centre comes to rest there.
    void SetPanelY(float y);

    bool shown_ = false;
    float homeY_ = 0.0f;
    engine::TweenHandle tween_;
};

}  // namespace orbalune
