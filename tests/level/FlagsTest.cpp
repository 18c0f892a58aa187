/*
 * Checks three short text fields of a level: the colours of the coming shots, the usable boosters
 * and the granted reward items. Each decoder takes malformed text without failing, and reports the
 * trouble beside whatever it could read.
 */
#include <gtest/gtest.h>

#include "level/ColorSequence.h"
#include "level/ItemFlags.h"

namespace orbalune {
namespace {

// The first character is skipped whatever it is, so 123 gives 2 and 3. In x06a1 the 6 and the a
// are dropped and the later 1 moves up to be the second colour; badPositions holds their indices
// in the text, 2 and 3.
TEST(ColorSequence, OneDigitPerShotAfterTheFirstCharacter) {
    struct Case {
        const char* text;
        std::vector<int> colors;
        std::vector<int> bad;
    };
    for (const Case& c :
         {Case{"x", {}, {}}, Case{"", {}, {}}, Case{"x0512", {0, 5, 1, 2}, {}},
          Case{"x123", {1, 2, 3}, {}}, Case{"123", {2, 3}, {}}, Case{"x06a1", {0, 1}, {2, 3}}}) {
        const ColorSequence sequence = ColorSequence::Decode(c.text);
        EXPECT_EQ(sequence.colors, c.colors) << c.text;
        EXPECT_EQ(sequence.badPositions, c.bad) << c.text;
    }
}

// Only a capital O makes a button usable. Missing characters count as unusable and extra ones are
// ignored, yet either clears wellFormed while the readable flags are still filled in.
TEST(ItemFlags, FiveButtonsOfOOrX) {
    struct Case {
        const char* text;
        std::array<bool, 5> usable;
        bool wellFormed;
    };
    for (const Case& c :
         {Case{"OXOXO", {true, false, true, false, true}, true},
          Case{"OOOOO", {true, true, true, true, true}, true}, Case{"XXXXX", {}, true},
          Case{"OOOO", {true, true, true, true, false}, false},
          Case{"OOOOOO", {true, true, true, true, true}, false},
          Case{"o0OOO", {false, false, true, true, true}, false}}) {
        const ItemFlags flags = ItemFlags::Decode(c.text);
        EXPECT_EQ(flags.usable, c.usable) << c.text;
        EXPECT_EQ(flags.wellFormed, c.wellFormed) << c.text;
    }
    EXPECT_EQ(ItemFlags::Decode("OXOXO").Encode(), "OXOXO");
}

TEST(RewardItemFlags, XThenFourFlags) {
    // The array stands in parentheses because the preprocessor would otherwise split the macro's
    // arguments at the commas inside its braces.
    EXPECT_EQ(RewardItemFlags::Decode("x1001").granted,
              (std::array<bool, 4>{true, false, false, true}));
    EXPECT_TRUE(RewardItemFlags::Decode("x0000").wellFormed);
    EXPECT_EQ(RewardItemFlags::Decode("x0100").Encode(), "x0100");
    // One text for each way to fail: too short, wrong first letter, too long, a digit other than 0
    // or 1, and empty.
    for (const char* bad : {"x000", "y0000", "x00000", "x0020", ""}) {
        EXPECT_FALSE(RewardItemFlags::Decode(bad).wellFormed) << bad;
    }
}

}  // namespace
}  // namespace orbalune
