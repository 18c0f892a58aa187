/*
 * Derives a scale from the screen and lays the root canvas node's rect over it, on waking and on
 * each new screen size.
 */
#include "engine/scene/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace orbalune::engine {

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
        return 1.0f;
    }
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    const float t = std::clamp(match, 0.0f, 1.0f);
    // Blending logs blends ratios: at match 0.5, double the reference width and half its height
    // cancel out to a scale of 1.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void Canvas::Awake() {
    Scene* scene = node().scene();
    const SceneManager* manager = scene != nullptr ? scene->manager() : nullptr;
    SetScreenSize(manager != nullptr ? manager->screenSize() : screen_);
}

// Nothing else recomputes the scale, so a changed referenceResolution or matchWidthOrHeight needs
// another call.
void Canvas::SetScreenSize(Vec2 pixels) {
    screen_ = pixels;
    scale_ = ScaleFactorFor(pixels, referenceResolution, matchWidthOrHeight);
    Node& n = node();
    for (const Node* p = n.parent(); p != nullptr; p = p->parent()) {
        if (p->GetComponent<Canvas>() != nullptr) {
            return;  // a canvas inside another is laid out by its own rect, like any UI node
        }
    }
    if (!n.rect) {
        n.rect.emplace();
    }
    RectTransform& r = *n.rect;
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {0.0f, 0.0f};
    r.pivot = {0.0f, 0.0f};
    r.anchoredPosition = {};
    // Size times localScale gives the screen back: 1080x2400 at scale 1.5 makes a 720x1600 rect.
    r.sizeDelta = canvasSize();
    n.localScale = {scale_, scale_};
    n.localRotation = 0.0f;
}

Vec2 Canvas::canvasSize() const {
    return {screen_.x / scale_, screen_.y / scale_};
}

}  // namespace orbalune::engine
