/*
 * Shows and hides one window by moving its panel between its home height and a point below the
 * screen. SlideIn and SlideOut first stop the slide in progress, then either start a new tween or
 * fall back to Snap when there is no tween runner or the window doesn't slide. The shown flag and
 * the group's interactable state change at once, while the root node stays active until a closing
 * slide ends.
 */
#include "ui/UIWindow.h"

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"

namespace orbalune {

UIWindow::UIWindow(std::string windowName, engine::Node& rootNode, engine::Node& panelNode)
    : name(std::move(windowName)),
      root(&rootNode),
      panel(&panelNode),
      group(rootNode.GetComponent<engine::CanvasGroup>()) {
    if (group == nullptr) {
        group = &root->AddComponent<engine::CanvasGroup>();
    }
    if (panel->rect) {
        // Read once, so the panel must already have its rect and resting place when the window is
        // constructed.
        homeY_ = panel->rect->anchoredPosition.y;
    }
    root->SetActive(false);
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void UIWindow::SetPanelY(float y) {
    if (panel != nullptr && panel->rect) {
        panel->rect->anchoredPosition.y = homeY_ + y;
    }
}

// Puts the panel back at its home height even when hiding, so nothing is left over from an
// interrupted slide.
void UIWindow::Snap(bool show) {
    shown_ = show;
    SetPanelY(0.0f);
    group->alpha = 1.0f;
    group->interactable = show;
    root->SetActive(show);
}

void UIWindow::SlideIn(engine::TweenRunner* tweens) {
    if (tweens != nullptr) {
        tweens->Kill(tween_);
    }
    shown_ = true;
    root->SetActive(true);
    group->interactable = true;
    if (tweens == nullptr || !slides) {
        Snap(true);
        return;
    }
    // Placed below the screen before the tween starts, so the panel isn't seen at its home height
    // first.
    SetPanelY(kOffscreen);
    engine::TweenOptions options;
    options.ease = engine::Ease::OutBack;
    options.overshoot = 1.2f;
    options.timeMode = engine::TimeMode::Unscaled;
    tween_ = tweens->TweenFloat(
        this, kOffscreen, 0.0f, kSlideIn, [this](float y) { SetPanelY(y); }, std::move(options));
}

void UIWindow::SlideOut(engine::TweenRunner* tweens) {
    if (tweens != nullptr) {
        tweens->Kill(tween_);
    }
    shown_ = false;
    // Its buttons stop answering at once; only the picture is still leaving.
    group->interactable = false;
    // A root that is already inactive has nothing to animate.
    if (tweens == nullptr || !slides || !root->activeSelf()) {
        Snap(false);
        return;
    }
    engine::TweenOptions options;
    options.ease = engine::Ease::InBack;
    options.timeMode = engine::TimeMode::Unscaled;
    options.onComplete = [this] { root->SetActive(false); };
    // Starts from the current height, so closing during the opening slide doesn't jump: with home
    // at 100 and the panel at -500, from is -600.
    const float from =
        panel != nullptr && panel->rect ? panel->rect->anchoredPosition.y - homeY_ : 0.0f;
    tween_ = tweens->TweenFloat(
        this, from, kOffscreen, kSlideOut, [this](float y) { SetPanelY(y); }, std::move(options));
}

}  // namespace orbalune
