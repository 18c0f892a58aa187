#pragma once

#include "engine/Vec2.h"
#include "engine/scene/Component.h"

namespace orbalune::engine {

// The root of a UI tree, laid out on a reference canvas scaled to the screen. The canvas node's
// rect covers the screen in canvas units and its scale turns canvas units into pixels, so the
// world space of every UI node under it is screen pixels (origin lower left, y up).
//
// The scale blends, on a log scale, between fitting the reference width (match 0) and the
// reference height (match 1), so every screen shape gets a sensible layout: a portrait game
// matched on width keeps its full width on tall phones and gains height there.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    // Higher draws on top and takes the pointer first.
    int sortingOrder = 0;

    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);

    // Lays the canvas out for a screen of this many pixels; SceneManager::SetScreenSize does
    // it for every canvas. A canvas under another keeps its own rect and scale.
    void SetScreenSize(Vec2 pixels);
    [[nodiscard]] Vec2 screenSize() const { return screen_; }
    [[nodiscard]] float scaleFactor() const { return scale_; }
    // The screen in canvas units.
    [[nodiscard]] Vec2 canvasSize() const;

protected:
    void Awake() override;

private:
    Vec2 screen_{1080.0f, 1920.0f};
    float scale_ = 1.0f;
};

}  // namespace orbalune::engine
