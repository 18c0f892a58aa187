#pragma once

#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
}

// Sizes a screen's background picture for any screen shape. The picture is drawn for a
// reference screen (720 x 1280) and is taller than it (720 x 1600), so a phone up to 20:9
// keeps it at its own size; a relatively wider screen scales it to its height.
class BackgroundFill {
public:
    float respectedWidth = 720.0f;
    float respectedHeight = 1280.0f;
    float resourceWidth = 720.0f;
    float resourceHeight = 1600.0f;
    float respectedRatio = 0.0f;
    float deviceRatio = 0.0f;
    // Screen pixels per reference unit.
    float resolutionScale = 1.0f;
    // The area the picture covers, in reference units.
    engine::Vec2 pictureSize{720.0f, 1600.0f};
    // The picture being sized (its rect, in the canvas's units); may be null.
    engine::Node* backgroundImage = nullptr;

    // For a screen of this many pixels shown as a canvas of canvasSize units: works out the
    // area and sizes the picture to it. The picture keeps its own shape, so on a screen that
    // is relatively wider it overhangs above and below; on a screen taller than the picture
    // it grows until it covers. A screen without a size leaves everything as it was.
    void SetResolution(engine::Vec2 screenPixels, engine::Vec2 canvasSize);
    // The picture's size in canvas units after the last SetResolution.
    [[nodiscard]] engine::Vec2 CanvasSize() const { return canvasPictureSize_; }

private:
    engine::Vec2 canvasPictureSize_{1080.0f, 2400.0f};
};

}  // namespace orbalune
