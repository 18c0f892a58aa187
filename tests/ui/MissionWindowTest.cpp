/*
 * Opens the mission window from the level map in three ways and checks what it shows and what it
 * changes: a direct call, a press on a level button and the shortcut. A successful open sets the
 * chosen level in the game manager and makes the window the front one in the UI manager, so the
 * tests read both sides. A refused open must leave the window hidden and the window history empty.
 */
#include <gtest/gtest.h>

#include "ui/LevelMapTestFixture.h"

namespace orbalune {
namespace {

using testing::LevelMapFixture;

TEST(MissionWindowTest, OpensWithTheTextsOfTheLevelsMission) {
    LevelMapFixture f(1000, 30);
    MissionWindow& w = f.screen->missionWindow;
    // Stored before the window opens, so that level 10 has a saved result to light its three stars
    // from.
    f.store.Set(PrefKeys::ClearStarCount(10), 3);
    struct Case {
        int level;
        bool normal;
        bool boss;
        bool treasure;
        int stars;
    };
    for (const Case c : {Case{3, true, false, false, 0}, Case{10, false, true, false, 3},
                         Case{25, false, false, true, 0}}) {
        w.MissionWindowOpen(c.level);
        EXPECT_TRUE(w.shown());
        EXPECT_EQ(f.gameManager.level, c.level);
        EXPECT_EQ(w.title->text->text, "Level " + std::to_string(c.level));
        EXPECT_EQ(w.normalTexts->activeSelf(), c.normal);
        EXPECT_EQ(w.bossTexts->activeSelf(), c.boss);
        EXPECT_EQ(w.treasureTexts->activeSelf(), c.treasure);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(w.stars[static_cast<std::size_t>(s)]->activeSelf(), s < c.stars);
        }
        EXPECT_EQ(f.uiManager.FrontWindow(), "mission");
        EXPECT_FALSE(w.rewardVideoButton->activeSelf());
    }
    // Level 3: difficulty 3 from the summary, icon 3.
    w.MissionWindowOpen(3);
    EXPECT_EQ(w.difficultyImage->pictureKey, "difficulty_3");
    EXPECT_EQ(w.difficultyLabel->text->text, "Super hard");
    EXPECT_TRUE(w.difficultyIcons[2]->activeSelf());
    EXPECT_FALSE(w.difficultyIcons[0]->activeSelf());
}

TEST(MissionWindowTest, LockedOrMissingLevelOpensNothing) {
    LevelMapFixture f(50, 4);
    MissionWindow& w = f.screen->missionWindow;
    // With levels up to 4 cleared, 5 is the last open one: 6 is still locked, 51 lies past the 50
    // levels of the map and 0 lies before the first.
    for (const int level : {6, 51, 0}) {
        w.MissionWindowOpen(level);
        EXPECT_FALSE(w.shown()) << level;
        EXPECT_TRUE(f.uiManager.windowHistory.empty()) << level;
    }
    // The map's own press goes the same way.
    f.screen->ScrollToLevel(6);
    ASSERT_NE(f.Button(6), nullptr);
    f.Button(6)->LevelStart();
    EXPECT_FALSE(w.shown());
    f.Button(5)->LevelStart();
    EXPECT_TRUE(w.shown());
    EXPECT_EQ(f.gameManager.level, 5);
}

TEST(MissionWindowTest, ShortcutOpensTheNextLevelAndCloseReturnsToMain) {
    LevelMapFixture f(50, 9);
    f.screen->OnButton_Shortcut();
    EXPECT_TRUE(f.screen->missionWindow.shown());
    EXPECT_EQ(f.gameManager.level, 10);
    f.screen->missionWindow.OnButton_Main_Close();
    EXPECT_FALSE(f.screen->missionWindow.shown());
    EXPECT_EQ(f.uiManager.FrontWindow(), "main");
}

}  // namespace
}  // namespace orbalune
