// The colour-blind marks: a shape over every coloured bubble while "BLIND_ON" is on, switched
// at once by the settings.

#include <gtest/gtest.h>

#include "board/BubblePictures.h"
#include "board/CellControl.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "shooter/BubbleShooter.h"
#include "ui/PlayScreenFixture.h"

namespace orbalune::test {
namespace {

// The mark drawn over a picture: its key, or empty when none shows.
std::string MarkOn(const engine::Node* picture) {
    if (picture == nullptr || picture->childCount() == 0) {
        return "no mark node";
    }
    const engine::Node* mark = picture->child(0);
    if (mark->name != kMarkNodeName) {
        return "no mark node";
    }
    return mark->activeInHierarchy() && mark->sprite->enabled ? mark->sprite->pictureKey
                                                              : std::string();
}

TEST(ColourBlindMarks, FollowTheStoredSwitchAndTheSettingsSwitchRedrawsEveryBubble) {
    GameHarness h(NoPopLevel(), 7, [](engine::PreferenceStore& store) {
        store.Set(PrefKeys::kBlindOn, PrefKeys::kToggleOff);
    });
    ASSERT_TRUE(h.Start());
    h.Step(kOpenFrames);
    const CellControl& red = *h.cells().Cell(0);  // the red bubble of the yellow row
    const CellControl& yellow = *h.cells().Cell(1);
    ASSERT_EQ(h.Code(0), kRed);
    EXPECT_EQ(MarkOn(red.cellSpriteRenderer_0), "");
    EXPECT_EQ(MarkOn(h.shooter().bubbleSprite[0]), "");

    h.ui().BlindOnOff();
    EXPECT_EQ(h.store().Get(PrefKeys::kBlindOn), PrefKeys::kToggleOn);
    EXPECT_EQ(MarkOn(red.cellSpriteRenderer_0), "mark_red");
    EXPECT_EQ(MarkOn(yellow.cellSpriteRenderer_0), "mark_yellow");
    EXPECT_EQ(MarkOn(h.shooter().bubbleSprite[0]), "mark_red") << "the launcher's shots too";
    // An empty cell shows nothing.
    const CellControl& empty = *h.cells().Cell(11 * 3);
    EXPECT_EQ(MarkOn(empty.cellSpriteRenderer_0), "");

    h.ui().BlindOnOff();
    EXPECT_EQ(MarkOn(red.cellSpriteRenderer_0), "");
    EXPECT_EQ(MarkOn(h.shooter().bubbleSprite[0]), "");
}

TEST(ColourBlindMarks, AFreshInstallShowsNoneAndAStoredOnShowsThemFromTheStart) {
    {
        GameHarness h(NoPopLevel());
        ASSERT_TRUE(h.Start());
        EXPECT_EQ(MarkOn(h.cells().Cell(0)->cellSpriteRenderer_0), "");
    }
    GameHarness h(NoPopLevel(), 7, [](engine::PreferenceStore& store) {
        store.Set(PrefKeys::kBlindOn, PrefKeys::kToggleOn);
    });
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(MarkOn(h.cells().Cell(0)->cellSpriteRenderer_0), "mark_red");
}

}  // namespace
}  // namespace orbalune::test

namespace orbalune::test {
namespace {

// A counter's number sits where the mark would: the counter bubble shows its number alone,
// and its mark comes back once the counter is gone.
TEST(ColourBlindMarks, ACounterShowsItsNumberInsteadOfTheMark) {
    LevelText level;
    level.rows = {CodeRow(11, kYellow, {{0, "O-1093x"}}), CodeRow(11, kGreen)};
    level.Set("BUBBLE_COUNT", "3").Set("BUBBLE_COLOR", "x0000");
    GameHarness h(level, 7, [](engine::PreferenceStore& store) {
        store.Set(PrefKeys::kBlindOn, PrefKeys::kToggleOn);
    });
    ASSERT_TRUE(h.Start());
    CellControl& counter = *h.cells().Cell(0);
    EXPECT_EQ(counter.countBubbleLabel->text->text, "5");
    EXPECT_EQ(MarkOn(counter.cellSpriteRenderer_0), "");
    EXPECT_EQ(MarkOn(h.cells().Cell(1)->cellSpriteRenderer_0), "mark_yellow");

    counter.SetContent(true, -1, -1, 3, -1);
    EXPECT_EQ(counter.countBubbleLabel->text->text, "");
    EXPECT_EQ(MarkOn(counter.cellSpriteRenderer_0), "mark_sky");
}

}  // namespace
}  // namespace orbalune::test
