/*
 * Carries a node's rect out to world space and world points back into it, both through
 * WorldMatrix, so ancestors' turns and scales count.
 */
#include "engine/scene/Layout.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace orbalune::engine {

Rect WorldRect(const Node& node) {
    const Rect r = node.LocalRect();
    const Affine2 m = node.WorldMatrix();
    const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                             m.Apply({r.x, r.y + r.height}),
                             m.Apply({r.x + r.width, r.y + r.height})};
    // A 2 by 2 rect turned 45 degrees gives a box about 2.83 wide and high.
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool ContainsWorldPoint(const Node& node, Vec2 world) {
    if (!node.rect) {
        return false;
    }
    // Stays false unless Inverse reports success; a node scaled to zero has no inverse.
    bool ok = false;
    const Vec2 local = node.WorldMatrix().Inverse(&ok).Apply(world);
    return ok && node.LocalRect().Contains(local);
}

}  // namespace orbalune::engine
