#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace orbalune::engine {

// A set of collision layers as a bit mask: bit n is layer n. Layers have names in the project's
// layer table (LayerMask.cpp), looked up like the engine the game was designed against:
// NameToLayer("CellOn") gives the layer index, GetMask({"CellOn", "LineReflectWall"}) the mask.
struct LayerMask {
    static constexpr int kLayerCount = 32;

    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    // The mask of one layer; empty for an index outside 0..31.
    static constexpr LayerMask FromLayer(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(std::uint32_t{1} << layer)
                                                 : LayerMask();
    }
    static constexpr LayerMask Everything() { return LayerMask(~std::uint32_t{0}); }
    static constexpr LayerMask Nothing() { return {}; }

    // The index of a named layer, -1 for a name not in the table.
    static int NameToLayer(std::string_view name);
    // The name of a layer, empty for an unnamed or invalid index.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; names not in the table add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    [[nodiscard]] constexpr bool Contains(int layer) const {
        return (value & FromLayer(layer).value) != 0;
    }
    [[nodiscard]] constexpr bool Empty() const { return value == 0; }

    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask& operator|=(LayerMask o) {
        value |= o.value;
        return *this;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace orbalune::engine
