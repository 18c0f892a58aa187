#pragma once

#include "engine/Vec2.h"
#include "engine/scene/RectTransform.h"

namespace orbalune::engine {

class Node;

// The node's rect as it lands in world space; under a canvas that is screen pixels. A turned
// node gives the box around its turned rect.
Rect WorldRect(const Node& node);

// Whether a world (screen) point falls in the node's rect, turns and scales included.
bool ContainsWorldPoint(const Node& node, Vec2 world);

}  // namespace orbalune::engine
