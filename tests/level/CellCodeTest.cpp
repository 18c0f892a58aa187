/*
 * Checks the seven-character code that describes one board cell. Decode turns the text into a cell
 * plus the first error and its position, Encode writes a cell back, and Canonical gives the form
 * without values that the kind of cell does not use. Tables of good codes are checked in both
 * directions, and tables of bad ones for the error they name. The remaining tests cover what
 * survives a bad code and how values that do not fit are written.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ParamName.h"
#include "level/CellCode.h"

namespace orbalune {
namespace {

// The expected fields of one code, in the order they stand in it. O02-114 reads as present, base
// special 02, overlay -1, first colour 1 and second colour 4; -1 means none, and an x in the last
// place gives a second colour of -1.
struct DecodeCase {
    const char* code;
    bool present;
    int baseSpecial;
    int overlaySpecial;
    int firstColor;
    int secondColor;
};

// googletest finds this through the argument's namespace and uses it in failure messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << std::boolalpha << "{code \"" << c.code << "\", present " << c.present
         << ", baseSpecial " << c.baseSpecial << ", overlaySpecial " << c.overlaySpecial
         << ", firstColor " << c.firstColor << ", secondColor " << c.secondColor << "}";
}

class CellCodeDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CellCodeDecode, DecodesAndEncodesBack) {
    const DecodeCase& c = GetParam();
    const CellCodeResult result = CellCode::Decode(c.code);
    ASSERT_TRUE(result.Ok()) << c.code << ": " << result.Describe();
    EXPECT_EQ(result.cell.present, c.present);
    EXPECT_EQ(result.cell.baseSpecial, c.baseSpecial);
    EXPECT_EQ(result.cell.overlaySpecial, c.overlaySpecial);
    EXPECT_EQ(result.cell.firstColor, c.firstColor);
    EXPECT_EQ(result.cell.secondColor, c.secondColor);
    // The code must come back unchanged, which also holds for an absent cell with older values:
    // Encode does not tidy up as Canonical does.
    EXPECT_EQ(result.cell.Encode(), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CellCodeDecode,
    ::testing::Values(
        DecodeCase{"X-1-10x", false, -1, -1, 0, -1}, DecodeCase{"O02-114", true, 2, -1, 1, 4},
        DecodeCase{"O-1093x", true, -1, 9, 3, -1}, DecodeCase{"O-1-13x", true, -1, -1, 3, -1},
        DecodeCase{"O-1273x", true, -1, 27, 3, -1}, DecodeCase{"O04-13x", true, 4, -1, 3, -1},
        DecodeCase{"O99995x", true, 99, 99, 5, -1},
        // an emptied cell that kept older values still reads them
        DecodeCase{"X00052x", false, 0, 5, 2, -1}),
    [](const ::testing::TestParamInfo<DecodeCase>& tested) {
        // Codes contain characters such as the minus sign that test names may not have, so they
        // are converted first.
        return testing::CodeName(tested.param.code);
    });

// position is the index where the faulty field starts: 0 for presence, 1 and 3 for the specials, 5
// and 6 for the colours. For a wrong length it is the first index missing or too many, so six
// characters give 6 and eight give 7.
struct BadCase {
    const char* code;
    CellCodeError error;
    int position;
};

// The switch has no default, so a compiler can warn when an enumerator is added without a name
// here. The final return covers values outside the enumeration.
const char* ErrorName(CellCodeError error) {
    switch (error) {
        case CellCodeError::None:
            return "None";
        case CellCodeError::WrongLength:
            return "WrongLength";
        case CellCodeError::BadPresence:
            return "BadPresence";
        case CellCodeError::BadBaseSpecial:
            return "BadBaseSpecial";
        case CellCodeError::BadOverlaySpecial:
            return "BadOverlaySpecial";
        case CellCodeError::BadFirstColor:
            return "BadFirstColor";
        case CellCodeError::BadSecondColor:
            return "BadSecondColor";
    }
    return "Unknown";
}

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << "{code \"" << c.code << "\", error " << ErrorName(c.error) << ", position "
         << c.position << "}";
}

class CellCodeBad : public ::testing::TestWithParam<BadCase> {};

// With several faults the leftmost is reported: ?-1-1a? is wrong in three fields but names
// presence at 0. Letter case counts too, as a small o or a capital X at the end is refused.
TEST_P(CellCodeBad, NamesTheFirstProblem) {
    const BadCase& c = GetParam();
    const CellCodeResult result = CellCode::Decode(c.code);
    EXPECT_EQ(result.error, c.error) << c.code;
    EXPECT_EQ(result.position, c.position) << c.code;
    EXPECT_FALSE(result.Describe().empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, CellCodeBad,
                         ::testing::Values(BadCase{"", CellCodeError::WrongLength, 0},
                                           BadCase{"O-1-13", CellCodeError::WrongLength, 6},
                                           BadCase{"O-1-13xx", CellCodeError::WrongLength, 7},
                                           BadCase{"o-1-13x", CellCodeError::BadPresence, 0},
                                           BadCase{"O-2-13x", CellCodeError::BadBaseSpecial, 1},
                                           BadCase{"O1--13x", CellCodeError::BadBaseSpecial, 1},
                                           BadCase{"O-1+13x", CellCodeError::BadOverlaySpecial, 3},
                                           BadCase{"O-1-1ax", CellCodeError::BadFirstColor, 5},
                                           BadCase{"O-1-13X", CellCodeError::BadSecondColor, 6},
                                           BadCase{"?-1-1a?", CellCodeError::BadPresence, 0}),
                         [](const ::testing::TestParamInfo<BadCase>& tested) {
                             return std::string(ErrorName(tested.param.error)) + "_" +
                                    testing::CodeName(tested.param.code);
                         });

// Decoding goes on after the first error, so Q03-12x still yields base special 3 and first colour
// 2.
TEST(CellCode, KeepsTheWellFormedFieldsOfABadCode) {
    // A bad presence flag: the board leaves the bubble flag alone but still wants the rest.
    const CellCodeResult result = CellCode::Decode("Q03-12x");
    EXPECT_EQ(result.error, CellCodeError::BadPresence);
    EXPECT_EQ(result.cell.baseSpecial, 3);
    EXPECT_EQ(result.cell.firstColor, 2);
}

// Encode must keep each field to its width. Specials 120 and -7 become -1, first colour 12 becomes
// 0 and second colour 42 becomes x, giving seven characters that Decode accepts.
TEST(CellCode, EncodesOutOfRangeValuesAsSomethingThatDecodes) {
    CellCode cell{true, 120, -7, 12, 42};
    EXPECT_EQ(cell.Encode(), "O-1-10x");
    EXPECT_TRUE(CellCode::Decode(cell.Encode()).Ok());
}

// An absent cell loses all its values. A plain cell keeps its first colour but not a second, base
// special 2 keeps both, and base specials 0 and 4 have the first colour set to 0. The overlay
// stays on a present cell, as in O00055x, which becomes O00050x.
TEST(CellCode, CanonicalFormDropsWhatTheKindIgnores) {
    struct Case {
        const char* code;
        const char* canonical;
    };
    for (const Case& c :
         {Case{"X-1-10x", "X-1-10x"}, Case{"X04253x", "X-1-10x"}, Case{"O-1-13x", "O-1-13x"},
          Case{"O-1-134", "O-1-13x"}, Case{"O-1273x", "O-1273x"}, Case{"O02-114", "O02-114"},
          Case{"O04-13x", "O04-10x"}, Case{"O04-10x", "O04-10x"}, Case{"O00055x", "O00050x"}}) {
        EXPECT_EQ(CellCode::Decode(c.code).cell.Canonical(), c.canonical) << c.code;
    }
}

}  // namespace
}  // namespace orbalune
