#include "engine/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace orbalune::engine {

ScreenFit::ScreenFit(int windowWidth, int windowHeight, ScreenShape shape) {
    const int w = std::max(0, windowWidth);
    const int h = std::max(0, windowHeight);
    window_ = {static_cast<float>(w), static_cast<float>(h)};
    int areaW = w;
    int areaH = h;
    // Whole pixels never wider or taller than the shape allows: a 9:16 area of a 700-pixel
    // height is 393 wide, not 394 (which would be wider than 9:16).
    constexpr double kSlack = 1e-4;
    if (w > 0 && h > 0 && shape.minTall > 0.0f &&
        static_cast<double>(h) < static_cast<double>(w) * shape.minTall) {
        areaW = std::clamp(
            static_cast<int>(std::floor(h / static_cast<double>(shape.minTall) + kSlack)), 1, w);
    } else if (w > 0 && h > 0 && shape.maxTall > 0.0f &&
               static_cast<double>(h) > static_cast<double>(w) * shape.maxTall) {
        areaH = std::clamp(
            static_cast<int>(std::floor(static_cast<double>(w) * shape.maxTall + kSlack)), 1, h);
    }
    area_ = {static_cast<float>((w - areaW) / 2), static_cast<float>((h - areaH) / 2),
             static_cast<float>(areaW), static_cast<float>(areaH)};
}

}  // namespace orbalune::engine
