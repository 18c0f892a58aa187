#include "ui/BackgroundFill.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace orbalune {

void BackgroundFill::SetResolution(engine::Vec2 screenPixels, engine::Vec2 canvasSize) {
    const float w = screenPixels.x;
    const float h = screenPixels.y;
    if (!(w > 0.0f && h > 0.0f && canvasSize.x > 0.0f && canvasSize.y > 0.0f)) {
        return;
    }
    respectedRatio = respectedWidth / respectedHeight;
    deviceRatio = w / h;
    if (respectedRatio < deviceRatio) {
        resolutionScale = h / respectedHeight;
        pictureSize = {w / resolutionScale, h / resolutionScale};
    } else {
        resolutionScale = w / respectedWidth;
        pictureSize = {resourceWidth, resourceHeight};
    }
    // Reference units to canvas units: the screen is w / resolutionScale reference units wide.
    const float toCanvas = canvasSize.x * resolutionScale / w;
    engine::Vec2 size{pictureSize.x * toCanvas, pictureSize.y * toCanvas};
    // The art keeps its shape: stretched to the area's width or height, whichever is more.
    const float shape = resourceWidth / resourceHeight;
    size = {std::max(size.x, size.y * shape), std::max(size.y, size.x / shape)};
    // A screen taller than the picture still gets no bare edge.
    const float grow = std::max({1.0f, canvasSize.x / size.x, canvasSize.y / size.y});
    canvasPictureSize_ = {size.x * grow, size.y * grow};
    if (backgroundImage != nullptr && backgroundImage->rect) {
        backgroundImage->rect->sizeDelta = canvasPictureSize_;
    }
}

}  // namespace orbalune
