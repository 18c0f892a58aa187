#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "game/HeadlessGame.h"

namespace orbalune::test {
namespace {

// A column shot straight up under a top row of six alternating colours grows one row a shot
// and reaches the last row of the 11 x 100 grid after about a hundred shots.
TEST(AddRows, RowsAreAddedBelowTheLastRowOnlyWhenTheBubblesReachIt) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "orbalune_add_rows_test";
    std::filesystem::create_directories(root / "LevelData");
    std::string cells;
    for (int i = 0; i < 11; ++i) {
        cells += (i == 0 ? "" : ";") + std::string("O-1-1") + std::to_string(i % 6) + "x";
    }
    std::ofstream(root / "LevelData" / "LevelData_1.csv")
        << "CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
           "STAR_SCORE_2,STAR_MAX,ITEM,GRID_X,GRID_Y\n"
        << cells << ",999,x,0,500,1500,3000,4000,OOOOO,11,90\n";
    engine::Log::SetConsoleEnabled(false);
    HeadlessGameOptions options;
    options.seed = 3;
    options.dataDir = root;
    {
        HeadlessGame game(options);
        game.Boot();
        ASSERT_TRUE(game.StartLevel(1));
        const CellManager& board = game.scene->cellManager;
        for (int shot = 0; shot < 300; ++shot) {
            ASSERT_TRUE(game.Shoot({0.0f, 1.0f}));
            // Each added row lies below the one before it, on the screen as in its container.
            const int n = board.CellCount();
            ASSERT_LT(board.Cell(n - 1)->Position().y, board.Cell(n - 12)->Position().y);
            // Rows come four at a time and never run more than those four ahead of the lowest
            // bubble.
            ASSERT_NE(board.bottomBubbleTransform, nullptr);
            const int lowestRow = board.bottomBubbleTransform->cellNumber / 11;
            if (n > 1100) {
                ASSERT_LE(n / 11 - 1 - lowestRow, 4) << "after shot " << shot + 1;
            }
        }
        EXPECT_GT(board.CellCount(), 1100) << "the column reached the last row";
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace
}  // namespace orbalune::test
