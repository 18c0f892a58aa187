/*
 * Pins the names, defaults and value types of the stored preferences. A key carries its name and
 * default, so Get on an empty store shows the default, and Set followed by a raw GetInt or HasKey
 * shows the name and type really stored. Saved progress is found by these names, so changing one
 * cuts players off from their old value.
 */
#include "game/PrefKeys.h"

#include <gtest/gtest.h>

#include "engine/store/MemoryPreferenceStore.h"

namespace {

namespace keys = orbalune::PrefKeys;
using orbalune::engine::MemoryPreferenceStore;

TEST(PrefKeys, FreshInstallReadsTheStartingProgress) {
    // The store is const and empty, so the values read below are the keys' own defaults.
    const MemoryPreferenceStore store;
    EXPECT_EQ(store.Get(keys::kCoin), 3);
    EXPECT_EQ(store.Get(keys::kCoinAnalytics), 0);
    for (int booster = 0; booster < 4; ++booster) {
        EXPECT_EQ(store.Get(keys::SpecialBubbleItemCount(booster)), 1) << booster;
        EXPECT_EQ(store.Get(keys::SpecialBubbleTutorial(booster)), 0) << booster;
        // at() checks its index, so the array needs an entry for each of the four boosters.
        EXPECT_FALSE(store.Get(keys::kTutorialBooster.at(booster))) << booster;
    }
    EXPECT_EQ(store.Get(keys::kClearLevel), 0);
    for (int special = 0; special < 30; ++special) {
        EXPECT_FALSE(store.Get(keys::Tutorial0(special)));
        EXPECT_FALSE(store.Get(keys::Tutorial1(special)));
    }
    EXPECT_FALSE(store.Get(keys::kTargetAttackTutorial));
    EXPECT_TRUE(store.Get(keys::kFirstStart));
    EXPECT_EQ(store.Get(keys::kMissionLevel), 1);
    EXPECT_EQ(store.Get(keys::PlayableDailyMission(2)), -1);
    EXPECT_EQ(store.Get(keys::kSysString), "-8587216042098720441");
    EXPECT_EQ(store.Get(keys::kFirstInstallDate), "-1");
    EXPECT_EQ(store.Get(keys::kAbTestGroup), "a");
    for (const auto& toggle :
         {keys::kSoundOn, keys::kVibrationOn, keys::kNotificationOn, keys::kMusicOn}) {
        EXPECT_TRUE(keys::IsToggleOn(store.Get(toggle))) << toggle.name;
    }
    EXPECT_FALSE(keys::IsToggleOn(store.Get(keys::kBlindOn))) << "the marks are asked for";
}

TEST(PrefKeys, TogglesAreIntegersAndZeroIsOff) {
    MemoryPreferenceStore store;
    store.Set(keys::kSoundOn, keys::kToggleOff);
    EXPECT_FALSE(keys::IsToggleOn(store.Get(keys::kSoundOn)));
    // The settings screen and the start-up read the same integer key.
    EXPECT_EQ(store.GetInt("SOUND_ON", 1), 0);
    store.Set(keys::kSoundOn, keys::kToggleOn);
    EXPECT_TRUE(keys::IsToggleOn(store.Get(keys::kSoundOn)));
}

TEST(PrefKeys, NumberedKeysUsePlainDecimal) {
    EXPECT_EQ(keys::ClearStarCount(7).name, "CLEAR_STAR_COUNT_7");
    EXPECT_EQ(keys::ClearStarCount(12).name, "CLEAR_STAR_COUNT_12");
    EXPECT_EQ(keys::ClearStarCount(1200).name, "CLEAR_STAR_COUNT_1200");
    EXPECT_EQ(keys::SpecialBubbleItemCount(0).name, "SPECIAL_BUBBLE_ITEMCOUNT_0");
    EXPECT_EQ(keys::DailyMission(3000).name, "DailyMission_3000");
    EXPECT_EQ(keys::IsGetRewardBox(5).name, "IsGetRewardBox_5");
    EXPECT_EQ(keys::Tutorial(0, 6).name, keys::Tutorial0(6).name);
    EXPECT_EQ(keys::Tutorial(1, 13).name, "TUTORIAL_1_13");

    MemoryPreferenceStore store;
    store.Set(keys::ClearStarCount(7), 3);
    EXPECT_EQ(store.GetInt("CLEAR_STAR_COUNT_7", 0), 3);
    // Numbers are not padded with zeros; 7 and 07 would be two separate entries.
    EXPECT_FALSE(store.HasKey("CLEAR_STAR_COUNT_07"));
}

TEST(PrefKeys, BothCoinReadersShareOneStoredBalance) {
    MemoryPreferenceStore store;
    // 250 differs from both defaults, 3 and 0, so neither reader can pass by falling back to its
    // own.
    store.Set(keys::kCoin, 250);
    EXPECT_EQ(store.Get(keys::kCoin), 250);
    EXPECT_EQ(store.Get(keys::kCoinAnalytics), 250);
}

}  // namespace
