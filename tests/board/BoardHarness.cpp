/*
 * Builds one board row as text for the tests, column by column, with the empty code wherever the
 * caller gives none and semicolons between.
 */
#include "BoardHarness.h"

namespace orbalune::test {

std::string Row(int width, std::initializer_list<std::pair<int, const char*>> cells) {
    std::string row;
    for (int c = 0; c < width; ++c) {
        if (c > 0) {
            row += ';';
        }
        const char* code = "X-1-10x";
        for (const auto& [column, given] : cells) {
            if (column == c) {
                code = given;
            }
        }
        row += code;
    }
    return row;
}

}  // namespace orbalune::test
