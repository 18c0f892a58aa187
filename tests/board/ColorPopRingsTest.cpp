/*
 * Checks that the ring store takes cells in breadth-first order, refuses a skipped ring or a cell
 * beyond its reserved room, and keeps that room when cleared.
 */
#include <gtest/gtest.h>

#include <array>

#include "board/ColorPopRings.h"

namespace orbalune {
namespace {

TEST(ColorPopRings, RingsFollowBreadthFirstAppends) {
    ColorPopRings rings;
    rings.Reserve(8);
    // The cells are only addresses of ints cast to the cell type. They serve for comparison and
    // must never be dereferenced.
    std::array<int, 5> dummy{};
    auto* a = reinterpret_cast<CellControl*>(&dummy[0]);
    auto* b = reinterpret_cast<CellControl*>(&dummy[1]);
    auto* c = reinterpret_cast<CellControl*>(&dummy[2]);
    auto* d = reinterpret_cast<CellControl*>(&dummy[3]);
    ASSERT_TRUE(rings.Add(0, a));
    ASSERT_TRUE(rings.Add(1, b));
    ASSERT_TRUE(rings.Add(1, c));
    ASSERT_TRUE(rings.Add(2, d));
    EXPECT_FALSE(rings.Add(4, a)) << "a ring can only follow the last one";
    ASSERT_EQ(rings.RingCount(), 3);
    EXPECT_EQ(rings.Ring(0).size(), 1u);
    ASSERT_EQ(rings.Ring(1).size(), 2u);
    EXPECT_EQ(rings.Ring(1)[1], c);
    EXPECT_TRUE(rings.Ring(3).empty());
    EXPECT_EQ(rings.CellCount(), 4);
    rings.Clear();
    EXPECT_EQ(rings.RingCount(), 0);
    EXPECT_EQ(rings.Capacity(), 8u) << "clearing keeps the reserved room";
}

TEST(ColorPopRings, FullRingsRefuseInsteadOfGrowing) {
    ColorPopRings rings;
    rings.Reserve(2);
    std::array<int, 3> dummy{};
    auto* a = reinterpret_cast<CellControl*>(&dummy[0]);
    EXPECT_TRUE(rings.Add(0, a));
    EXPECT_TRUE(rings.Add(1, a));
    // Ring 1 is still open, so only the lack of room can refuse this. The same pointer was
    // accepted twice before: repeats are not filtered.
    EXPECT_FALSE(rings.Add(1, a));
    EXPECT_EQ(rings.Capacity(), 2u);
}

}  // namespace
}  // namespace orbalune
