// The offers of a first clear of every 15th and 30th level have their windows, and each leads
// on to the clear window (a clear of level 15 or 30 no longer ends on an empty field).

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/store/PreferenceStore.h"
#include "engine/store/TempFolder.h"
#include "game/PrefKeys.h"
#include "ui/PlayScreenFixture.h"

namespace orbalune::test {
namespace {

struct Offer {
    int level;
    const char* window;
    bool GameManager::*flag;
};

TEST(RewardOfferWindows, TheOfferShowsAndContinueOpensTheClearWindow) {
    for (const Offer& offer : {Offer{15, "lucky_wheel", &GameManager::luckyWheelWindowShown},
                               Offer{30, "reward_box", &GameManager::rewardBoxWindowShown}}) {
        SCOPED_TRACE(offer.window);
        TempFolder folder;
        const auto file = folder.path() / "LevelData_N.csv";
        TempFolder::WriteFile(file, OneShotClearLevel().Csv());
        GameHarness h(OneShotClearLevel());
        h.gm().levelFileOverride = file;
        h.game().tapOffers = false;
        ASSERT_TRUE(h.game().Boot());
        ASSERT_TRUE(h.game().StartLevel(offer.level));
        ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
        h.Step(kOpenFrames);
        ASSERT_TRUE(h.gm().*offer.flag);
        EXPECT_TRUE(Shown(h.ui(), offer.window));
        EXPECT_FALSE(h.ui().clearWindowShown);

        ASSERT_TRUE(Tap(h.ui(), offer.window, "ContinueButton"));
        h.Step(240);
        EXPECT_FALSE(h.gm().*offer.flag);
        EXPECT_FALSE(Shown(h.ui(), offer.window));
        EXPECT_TRUE(Shown(h.ui(), "clear"));
        // Nothing was picked or spun: the next clear of the level offers it again.
        EXPECT_FALSE(h.store().Get(PrefKeys::IsGetLuckyWheel(offer.level)));
        EXPECT_FALSE(h.store().Get(PrefKeys::IsGetRewardBox(offer.level)));
    }
}

}  // namespace
}  // namespace orbalune::test
