#pragma once

#include <string>

#include "engine/scene/Color.h"
#include "engine/scene/Widget.h"

namespace orbalune::engine {

// A picture filling its node's rect. fillAmount cuts it for gauges, along fillMethod.
class Image : public Widget {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    std::string pictureKey;
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    // Drawn mirrored left to right (a right-to-left layout's arrows and switches).
    bool flipX = false;
};

}  // namespace orbalune::engine
