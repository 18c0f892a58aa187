#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/TextFitCheck.h"

namespace orbalune {
namespace {

// A text set by code is traced back to the row it was made from, placeholders filled in.
TEST(TextFitCheck, RowOfTextFindsTheRowACodeSetTextCameFrom) {
    const std::vector<std::string> rows = {
        "Orbalune", "Level {0}", "Level {0} cleared", "{0}", "{0} to {1} of {2}", "Lv.{0}", "",
    };
    struct Case {
        const char* text;
        int row;
    };
    const Case cases[] = {
        {"Orbalune", 0},
        {"Level 7", 1},
        {"Level 12 cleared", 2},  // the longer fixed text wins over "Level {0}"
        {"3 to 9 of 40", 4},
        {"Lv.600", 5},
        {"Orbalune!", -1},
        {"Orbalune 2", 0},  // a row and a figure joined by the code
        {"Play\nOrbalune", 0},
        {"Orbalunes", -1},
        {"42", -1},  // a bare placeholder says nothing about where a text came from
        {"", -1},
        {"to of", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFitCheck::RowOfText(c.text, rows), c.row) << c.text;
    }
}

}  // namespace
}  // namespace orbalune
