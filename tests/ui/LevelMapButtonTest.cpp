/*
 * Checks what each level button on the map shows for a player's progress: colour group, stars,
 * frame, gift, mission icons and the highlight on the next level. LevelMapFixture builds a whole
 * main screen from a level count and the highest cleared level. Buttons exist only for rows near
 * the viewport, so a test scrolls to a level before it asks for the button, and looks it up again
 * after each scroll.
 */
#include <gtest/gtest.h>

#include "engine/scene/Image.h"
#include "ui/LevelMapTestFixture.h"

namespace orbalune {
namespace {

using testing::LevelMapFixture;

// A colour covers ten levels and there are six colours: level 60 is in the sixth group, 5, and
// level 61 starts again at 0. The next level stops at the level count, so 1000 of 1000 stays 1000.
TEST(LevelMapButtonTest, GroupColourRepeatsEverySixtyLevelsAndWheelLevels) {
    EXPECT_EQ(LevelButtonManager::GroupColorOf(1), 0);
    EXPECT_EQ(LevelButtonManager::GroupColorOf(10), 0);
    EXPECT_EQ(LevelButtonManager::GroupColorOf(11), 1);
    EXPECT_EQ(LevelButtonManager::GroupColorOf(60), 5);
    EXPECT_EQ(LevelButtonManager::GroupColorOf(61), 0);
    EXPECT_TRUE(LevelButtonManager::IsLuckyWheelLevel(15));
    EXPECT_TRUE(LevelButtonManager::IsLuckyWheelLevel(45));
    EXPECT_FALSE(LevelButtonManager::IsLuckyWheelLevel(30));
    EXPECT_EQ(LevelButtonManager::NextLevel(0, 1000), 1);
    EXPECT_EQ(LevelButtonManager::NextLevel(1000, 1000), 1000);
}

TEST(LevelMapButtonTest, FreshPlayerHasTheHighlightAndShortcutOnLevelOne) {
    LevelMapFixture f(1000, 0);
    EXPECT_EQ(f.screen->shortcutLabel->text->text, "Lv.1");
    ASSERT_NE(f.screen->context.currentLevelButton, nullptr);
    EXPECT_EQ(f.screen->context.currentLevelButton->level, 1);
    LevelButtonManager* two = f.Button(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->levelButtonImage->pictureKey, "level_node_locked");
    EXPECT_FALSE(two->currentLevelEffect->activeSelf());
    // Level 0 of the first row stays hidden.
    EXPECT_FALSE(
        f.screen->scrollController.cells.front().levelButtonManagers[0]->node().activeSelf());
}

TEST(LevelMapButtonTest, EveryLevelClearedKeepsTheHighlightOnTheLast) {
    // With all 120 levels cleared there is no level 121 to point at, so the shortcut and the
    // highlight stay on 120.
    LevelMapFixture f(120, 120);
    EXPECT_EQ(f.screen->shortcutLabel->text->text, "Lv.120");
    ASSERT_NE(f.screen->context.currentLevelButton, nullptr);
    EXPECT_EQ(f.screen->context.currentLevelButton->level, 120);
}

TEST(LevelMapButtonTest, StarsFramesGiftsAndMissionIcons) {
    LevelMapFixture f(1000, 20);
    // The fixture has already built the screen by now, so the stars are stored first and the map
    // is then placed again.
    f.store.Set(PrefKeys::ClearStarCount(7), 2);
    f.screen->LevelScrollPosSet();
    struct Case {
        int level;
        int stars;
        bool frame;
        bool gift;
        bool boss;
        bool treasure;
    };
    // The expected values follow the fixture's summary. The frame appears when level % 4 is not 0,
    // so 21 has one and 12 and 28 have none. Gifts belong to multiples of 7 beyond the 20 cleared
    // levels: 21 and 28 show one, 7 no longer does.
    for (const Case c :
         {Case{7, 2, true, false, false, false},  // cleared: no gift
          Case{10, 0, true, false, true, false}, Case{12, 0, false, false, false, false},
          Case{21, 0, true, true, false, false}, Case{25, 0, true, false, false, true},
          Case{28, 0, false, true, false, false}}) {
        f.screen->ScrollToLevel(c.level);
        LevelButtonManager* b = f.Button(c.level);
        ASSERT_NE(b, nullptr) << c.level;
        EXPECT_EQ(b->starCount, c.stars) << c.level;
        for (int s = 0; s < 3; ++s) {
            // Each star count has its own picture and at most one is shown: two stars light index
            // 1 alone, and no stars light none.
            EXPECT_EQ(b->starObject[static_cast<std::size_t>(s)]->activeSelf(), s + 1 == c.stars)
                << c.level;
        }
        EXPECT_EQ(b->levelOutlineImage->activeSelf(), c.frame) << c.level;
        EXPECT_EQ(b->gift->activeSelf(), c.gift) << c.level;
        EXPECT_EQ(b->m_oBossIconImg->activeSelf(), c.boss) << c.level;
        EXPECT_EQ(b->m_oTreasureIconImg->activeSelf(), c.treasure) << c.level;
    }
    // The comma operator runs the scroll first and yields the button, so the row exists when it is
    // looked up.
    LevelButtonManager* fortyFive = (f.screen->ScrollToLevel(45), f.Button(45));
    ASSERT_NE(fortyFive, nullptr);
    EXPECT_TRUE(fortyFive->m_oRewardLuckyWheelIconImg->activeSelf());
    EXPECT_EQ(fortyFive->levelButtonImage->pictureKey, "level_node_locked");
}

}  // namespace
}  // namespace orbalune
