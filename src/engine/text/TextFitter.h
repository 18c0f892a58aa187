#pragma once

#include <string>
#include <string_view>

#include "engine/Vec2.h"
#include "engine/scene/Visuals.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextLayout.h"

namespace orbalune::engine {

class ITextMeasure;

// A text and the box it must keep inside.
struct TextFitRequest {
    std::string_view text;
    std::string_view role;
    Vec2 box{};                 // width and height; a width of 0 or less: no box, nothing is fitted
    float size = 40.0f;         // the size it is meant to be drawn at
    float floor = 30.0f;        // the smallest size it may shrink to
    float outlineShare = 0.0f;  // an outline this share of the size wide, on every side
    bool wrap = true;           // lines may break; false: only at line feeds
    int maxLines = 0;           // 0: as many as the box's height holds (at least one)
};

// The one rule by which every text keeps inside its box: the largest size from the meant size
// down to the floor at which the text, broken into lines at its script's break points
// (LineBreaker), has every line within the box's width and no more lines than the box's height
// holds (one line always). Widths are the measure's (the shaped fonts on a platform).
class TextFitter {
public:
    // Below this no text is drawn smaller (canvas units: 12 pixels on a 540-pixel-wide screen).
    static constexpr float kMinReadableSize = 24.0f;
    // How far a text shrinks before it must wrap or overflow, as a share of its size.
    static constexpr float kDefaultFloorShare = 0.75f;

    // The floor of a text meant to be drawn at size: the share of it, but never under the
    // readable minimum (a text meant smaller than that keeps its size).
    [[nodiscard]] static float FloorOf(float size, float share = kDefaultFloorShare);

    [[nodiscard]] TextFitResult Fit(const TextFitRequest& request, ITextMeasure& measure);
    // A text visual in a box of its node's size (local units): laid out again only when the
    // text, its settings, the box or the measure changed since the last time.
    const TextFitResult& Layout(const TextVisual& visual, Vec2 box, ITextMeasure& measure);

    [[nodiscard]] LineBreaker& breaker() { return breaker_; }

private:
    LineBreaker breaker_;
};

}  // namespace orbalune::engine
