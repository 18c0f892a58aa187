#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Vec2.h"
#include "engine/scene/Affine2.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TreeSearchCache.h"

namespace orbalune::engine {

class Camera;
class Canvas;
class Node;
class SceneManager;

// One thing for the platform to draw: which part of which node, and where.
struct DrawItem {
    enum class Kind { Sprite, Particles, Text, Image };

    Kind kind = Kind::Sprite;
    const Node* node = nullptr;
    // The node's own space to screen pixels (origin lower left, y up).
    Affine2 transform{};
    // The node's rect in its own space; empty for nodes without one.
    Rect rect{};
    // Product of the canvas groups above a UI node; 1 in the world.
    float alpha = 1.0f;
    int sortingOrder = 0;
    bool ui = false;
    // Position in tree order; breaks sortingOrder ties.
    std::uint32_t sequence = 0;
};

// Everything shown this frame, back to front. First the world as the first live camera sees
// it (no camera: no world), ordered by sortingOrder, ties in tree order, on one node sprite
// then particles then text; then each canvas by its sortingOrder (ties in tree order), its
// nodes in tree order, on one node image, sprite, particles, text. Off-screen items are kept
// (the platform culls), except world subtrees whose cullRadius circle lies off the screen,
// which are not walked at all. Kept from frame to frame, it stops allocating once warm.
class DrawList {
public:
    void Collect(const SceneManager& scenes, Vec2 screen);
    // The same over trees of one's own (a scene object that owns its root), in that order.
    void Collect(std::span<const Node* const> roots, Vec2 screen);
    [[nodiscard]] const std::vector<DrawItem>& items() const { return items_; }

private:
    void SortWorld();

    std::vector<DrawItem> items_;
    std::vector<DrawItem> scratch_;
    std::vector<std::uint32_t> counts_;
    std::vector<const Canvas*> canvases_;
    std::vector<const Node*> roots_;
    // The first live camera, searched for again only when a tree changed.
    TreeSearchCache<const Camera> camera_;
};

}  // namespace orbalune::engine
