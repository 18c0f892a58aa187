#pragma once

#include "engine/Vec2.h"

namespace orbalune::engine {

// An axis-aligned rectangle by its lower-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] constexpr Vec2 Min() const { return {x, y}; }
    [[nodiscard]] constexpr Vec2 Max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vec2 Size() const { return {width, height}; }
    [[nodiscard]] constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so two touching rects both take a point on their shared edge;
    // the one on top wins in hit tests.
    [[nodiscard]] constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// The layout of a UI node inside its parent's rect. Anchors are fractions of the parent's rect
// (0,0 lower left, 1,1 upper right); anchoredPosition is the pivot's offset from the anchor
// point (lerped by the pivot between the two anchor corners); sizeDelta is the size beyond the
// anchors' span. Equal anchors give a fixed-size box; anchors 0 and 1 stretch with the parent.
// y goes up, as on screen in canvas units.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};
    // Pointer hits outside this rect do not reach the children (a scroll view's viewport).
    bool clipChildren = false;

    // Distances of the lower-left and upper-right corners from their anchors.
    [[nodiscard]] constexpr Vec2 OffsetMin() const {
        return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
    }
    [[nodiscard]] constexpr Vec2 OffsetMax() const {
        return anchoredPosition +
               Vec2{sizeDelta.x * (1.0f - pivot.x), sizeDelta.y * (1.0f - pivot.y)};
    }
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
        sizeDelta = offsetMax - offsetMin;
        anchoredPosition = offsetMin + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
    }
    // Fills the parent with the given margins (left, bottom) and (right, top).
    void Stretch(Vec2 marginMin = {}, Vec2 marginMax = {}) {
        anchorMin = {0.0f, 0.0f};
        anchorMax = {1.0f, 1.0f};
        SetOffsets(marginMin, -marginMax);
    }

    // The size for a parent of the given size.
    [[nodiscard]] constexpr Vec2 SizeIn(Vec2 parentSize) const {
        return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
                (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
    }
    // The rect in the node's own space (the pivot at the origin).
    [[nodiscard]] constexpr Rect LocalRect(Vec2 parentSize) const {
        const Vec2 size = SizeIn(parentSize);
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    // Where the pivot sits in the parent's space, given the parent's own local rect.
    [[nodiscard]] constexpr Vec2 PivotInParent(const Rect& parentRect) const {
        const Vec2 lo{parentRect.x + anchorMin.x * parentRect.width + OffsetMin().x,
                      parentRect.y + anchorMin.y * parentRect.height + OffsetMin().y};
        const Vec2 hi{parentRect.x + anchorMax.x * parentRect.width + OffsetMax().x,
                      parentRect.y + anchorMax.y * parentRect.height + OffsetMax().y};
        return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    }
};

}  // namespace orbalune::engine
