/*
 * Fires at several boards from hundreds of angles and checks that each bubble lands in the very
 * cell chosen at its release. SweepBoard keeps one rig for a board and resets it before every
 * angle, so the shots do not affect each other. Angles that find no target are counted apart and
 * must fire nothing.
 */
#include <gtest/gtest.h>

#include "ShooterRig.h"

using orbalune::CellControl;
using orbalune::engine::LogLevel;
using orbalune::engine::ScopedLogSink;
using orbalune::testing::LogLines;
using orbalune::testing::ShooterRig;

namespace {

struct Board {
    const char* name;
    int width;
    std::vector<std::string> rows;
    float speed;
};

// Sweeps the aim over the playable range in quarter degrees: every release must land in the
// target it chose, whatever walls the path bounced off.
void SweepBoard(const Board& board) {
    ShooterRig rig(board.width, board.rows);
    rig.shooter.shootSpeed = board.speed;
    LogLines log;
    ScopedLogSink sink(log);
    int fired = 0;
    int unreachable = 0;
    // Steps 0 to 688 give 689 angles, from 4 to 4 + 172 = 176 degrees.
    for (int step = 0; step <= 688; ++step) {
        const float angle = 4.0f + 0.25f * static_cast<float>(step);
        rig.RestoreBoard();
        rig.ReadyToShoot();
        // Drops the target of the previous angle, so a flat aim that finds nothing cannot fire at
        // it.
        rig.shooter.SetTargetCellNull(false);
        rig.Press(rig.PointerAt(angle));
        CellControl* target = rig.Release(rig.PointerAt(angle));
        if (target == nullptr) {
            // So flat that the last guide segment meets no bubble: nothing may fire.
            ++unreachable;
            EXPECT_TRUE(angle < 25.0f || angle > 155.0f) << board.name << " at " << angle;
            EXPECT_EQ(rig.shooter.shootCount, 0) << board.name << " at " << angle;
            continue;
        }
        ++fired;
        // Back to 0, so the check for a refused angle later in the sweep does not see this shot.
        rig.shooter.shootCount = 0;
        ASSERT_TRUE(rig.Fly()) << board.name << " at " << angle;
        ASSERT_EQ(rig.cellManager.lastLandCellControl, target)
            << board.name << " at " << angle << " aimed CELL_" << target->cellNumber;
    }
    EXPECT_EQ(fired + unreachable, 689);
    // Keeps the sweep from passing by refusing most of the angles.
    EXPECT_GT(fired, 550) << board.name;
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unexpected"), 0) << board.name;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << board.name;
}

}  // namespace

TEST(ShooterLandingProperty, EveryAimLandsWhereTheGuidePromised) {
    const std::vector<Board> boards = {
        {"full rows", 11, {"01234501234", "12345012345", "23450123450", "34501234501"}, 36.0f},
        {"ragged with holes",
         11,
         {"0.2.4.0.2.4", "11..33..55.", "2...4...0..", ".....1.....", "....3.3...."},
         36.0f},
        {"one bubble", 11, {"...........", "...........", ".....0....."}, 36.0f},
        {"wide boss board",
         21,
         {"012345012345012345012", "1.3.5.1.3.5.1.3.5.1.3", "..4...4...4...4...4..",
          "......5.......5......"},
         36.0f},
        {"very fast shot", 11, {"0.2.4.0.2.4", "11..33..55.", "2...4...0.."}, 3000.0f},
    };
    for (const Board& board : boards) {
        SweepBoard(board);
    }
}
