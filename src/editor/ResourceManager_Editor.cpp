/*
 * Maps colour and special numbers to picture keys through fixed tables in which the position is
 * the number. The lookups share one bounds check, so a number outside a table yields an empty key
 * instead of a read past its end.
 */
#include "editor/ResourceManager_Editor.h"

#include <array>

namespace orbalune {

namespace {

// Same colour order as kDuets, so one number picks a matching pair: 2 is "bubble_green" and
// "duet_green".
constexpr std::array<std::string_view, ResourceManager_Editor::kColors> kBubbles = {
    "bubble_red", "bubble_yellow", "bubble_green", "bubble_sky", "bubble_blue", "bubble_pink"};
constexpr std::array<std::string_view, ResourceManager_Editor::kColors> kDuets = {
    "duet_red", "duet_yellow", "duet_green", "duet_sky", "duet_blue", "duet_pink"};
constexpr std::array<std::string_view, ResourceManager_Editor::kBaseSpecials> kSpecial0 = {
    "special0_0", "special0_1", "special0_2", "special0_3", "special0_4", "special0_5"};
// If kOverlaySpecials grows without a new name here, the last entries become empty keys, just like
// numbers out of range.
constexpr std::array<std::string_view, ResourceManager_Editor::kOverlaySpecials> kSpecial1 = {
    "special1_0",  "special1_1",  "special1_2",  "special1_3",  "special1_4",  "special1_5",
    "special1_6",  "special1_7",  "special1_8",  "special1_9",  "special1_10", "special1_11",
    "special1_12", "special1_13", "special1_14", "special1_15", "special1_16", "special1_17",
    "special1_18", "special1_19", "special1_20", "special1_21", "special1_22", "special1_23",
    "special1_24", "special1_25", "special1_26", "special1_27", "special1_28", "special1_29",
    "special1_30"};

template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& keys, int index) {
    // With the six colours, 5 gives a key while 6 and -1 give an empty view.
    return index >= 0 && static_cast<std::size_t>(index) < N ? keys[static_cast<std::size_t>(index)]
                                                             : std::string_view{};
}

}  // namespace

std::string_view ResourceManager_Editor::Bubble(int color) const {
    return Pick(kBubbles, color);
}
std::string_view ResourceManager_Editor::Duet(int color) const {
    return Pick(kDuets, color);
}
std::string_view ResourceManager_Editor::Special0(int number) const {
    return Pick(kSpecial0, number);
}
std::string_view ResourceManager_Editor::Special1(int number) const {
    return Pick(kSpecial1, number);
}

}  // namespace orbalune
