#include "engine/physics/LayerMask.h"

#include <array>

namespace orbalune::engine {

namespace {

// The project's layer table. Indices are part of saved masks, so entries are only ever added in
// free slots, never moved.
constexpr std::array<std::string_view, LayerMask::kLayerCount> kLayerNames = {
    "Default",          // 0
    "CellOn",           // 1: occupied grid cells
    "CellOff",          // 2: empty grid cells
    "LineReflectWall",  // 3: walls the guide line reflects on
    "BallReflectWall",  // 4: walls the flying bubble bounces off
    "Ceiling",          // 5: colliders above the top row
    "ShotBubble",       // 6: the flying bubble
    "DropBubble",       // 7: falling copies
    "Trigger",          // 8: plain trigger zones
};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kLayerCount; ++i) {
        if (kLayerNames[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    return kLayerNames[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) {
        mask |= FromLayer(NameToLayer(name));
    }
    return mask;
}

}  // namespace orbalune::engine
