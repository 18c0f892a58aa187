#include <filesystem>

#include <gtest/gtest.h>

#include "game/HeadlessGame.h"
#include "level/CSVReader.h"
#include "shooter/BubbleShooter.h"

namespace orbalune::test {
namespace {

const std::filesystem::path kData = std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data";

// A daily-mission level comes from its type's folder (type 2: "Hard"); the game manager is the
// reader's source of the type, so the level builds and carries the type's reward.
TEST(DailyMissionLevel, StartsFromItsTypesFolderWithItsReward) {
    HeadlessGameOptions options;
    options.dataDir = kData;
    HeadlessGame game(options);
    ASSERT_TRUE(game.Boot());
    GameManager& gm = game.scene->gameManager;
    gm.todayMission = 1;
    gm.DailyMissionStart(2);
    for (int f = 0; f < HeadlessGame::kBootFrameLimit && !game.ReadyToShoot(); ++f) {
        game.Step();
    }
    ASSERT_TRUE(game.ReadyToShoot());
    EXPECT_NE(CSVReader::fullPath.find("Hard"), std::string::npos) << CSVReader::fullPath;
    EXPECT_EQ(gm.level, 1);
    EXPECT_EQ(gm.levelDifficulty, 1);
    EXPECT_EQ(gm.rewardItem[3], 1);
    EXPECT_GT(game.scene->bubbleShooter.leftBubbleCount, 0);
}

// A scene that goes away no longer answers for the reader.
TEST(DailyMissionLevel, TheReaderForgetsAGoneGameManager) {
    {
        HeadlessGame game(HeadlessGameOptions{});
        ASSERT_TRUE(game.Boot());
        EXPECT_EQ(CSVReader::gameManager, &game.scene->gameManager);
    }
    EXPECT_EQ(CSVReader::gameManager, nullptr);
}

}  // namespace
}  // namespace orbalune::test
