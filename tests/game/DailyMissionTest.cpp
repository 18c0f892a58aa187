// Daily missions on a game manager of their own: the day check across dates, the choice of
// missions, the counting rules, collection and the day's cap.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/DateTime.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/TempFolder.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"

namespace orbalune::test {
namespace {

using engine::DateTime;

// Drives a GameManager without a scene, on a memory store, a fake clock, a seeded random and a
// mission table written to a temporary folder. The manager finds the table through the static
// CSVReader::resourcesFolder, which the fixture swaps and puts back. Tests fill the slots and
// counts, call the day check, the counting or the collection, and compare the manager's memory
// with its store, since the two can differ until counts are flushed. These ids are row positions
// in Table(), counted from 0, so the rows must keep this order. The last two tests look at how the
// table itself is read.
constexpr int kPopRed = 0;      // pop 3 red
constexpr int kPopYellow = 1;   // pop 3 yellow
constexpr int kDropGreen = 2;   // drop 2 green
constexpr int kCombo = 3;       // 2 combos
constexpr int kBombUse = 4;     // 1 bomb
constexpr int kLaserUse = 5;    // 1 laser
constexpr int kClearLevel = 6;  // clear 1

// Fifteen missions: the seven above, then eight more pops of red.
std::string Table() {
    std::string t =
        "m_nTarget,m_nNumTargets,m_eDailyMission,m_nNumItems,m_nNumFreeRounds,m_fMinCoinRate,"
        "m_fMaxCoinRate\n"
        "0,3,1000,2,1,0.8,1.2\n"
        "1,3,1000,2,1,0.8,1.2\n"
        "2,2,2000,2,1,0.8,1.2\n"
        "0,2,3000,2,1,0.8,1.2\n"
        "0,1,4000,2,1,0.8,1.2\n"
        "3,1,4000,2,1,0.8,1.2\n"
        "0,1,6000,2,1,0.8,1.2\n";
    // These rows take ids 7 to 14. Their target of 50 is out of reach here, so they serve as free
    // missions for emptied slots.
    for (int i = 0; i < 8; ++i) {
        t += "0,50,1000,1,1,0.8,1.2\n";
    }
    return t;
}

class DailyMissionRig : public ::testing::Test {
protected:
    void SetUp() override {
        TempFolder::WriteFile(folder_ / "Scriptables/MissionInfoTable.csv", Table());
        // The folder is a static shared by every test in the process, so the old value is kept for
        // TearDown to restore.
        saved_ = CSVReader::resourcesFolder;
        CSVReader::resourcesFolder = folder_.path();
        gm.preferenceStore = &store;
        gm.wallClock = &clock;
        gm.random = &random;
        // Ten daily levels, which is why todayMission is expected between 1 and 10 below.
        gm.dailyMissionCount = 10;
        clock.SetLocal(DateTime::FromParts(2024, 3, 3, 9, 0));
    }
    void TearDown() override { CSVReader::resourcesFolder = saved_; }

    // Fixes the three missions and their rewards: slots 0 and 2 pay coins, slot 1 an item. The
    // collection test uses slot 0 for the one and slot 1 for the other.
    void Slots(int a, int b, int c) {
        gm.SetPlayableDailyMissionInfo(0, {a, static_cast<int>(ERewardType::COIN)});
        gm.SetPlayableDailyMissionInfo(1, {b, static_cast<int>(ERewardType::ITEM)});
        gm.SetPlayableDailyMissionInfo(2, {c, static_cast<int>(ERewardType::COIN)});
    }

    TempFolder folder_;
    std::filesystem::path saved_;
    engine::MemoryPreferenceStore store;
    engine::FakeWallClock clock;
    // A fixed seed makes the drawn missions and rewards the same on every run.
    engine::Random random{11};
    // Declared last so that it is destroyed first, before the store, clock and random it points
    // to.
    GameManager gm;
};

// One stored reset time against one current time, with the expected decision. Every case starts
// from the same played day, so a wrong renewal and a missed one both show.
struct DayCase {
    const char* name;
    std::int64_t lastReset;  // ticks; 0 never
    DateTime now;
    bool renews;
};

// Local times throughout (the fake clock's zone is UTC+0 unless said).
TEST_F(DailyMissionRig, TheMissionsRenewOnANewLocalDateOnly) {
    const auto at = [](int y, int mo, int d, int h, int mi, int s = 0) {
        return DateTime::FromParts(y, mo, d, h, mi, s);
    };
    // The second and third cases share the day number, and the third the month too, so only a
    // comparison of full dates renews them. A stored date later than today does not renew, even
    // for the largest 64-bit value, while a negative one counts as long past.
    const std::vector<DayCase> cases = {
        {"first start", 0, at(2024, 3, 3, 9, 0), true},
        {"same day of another month", at(2024, 2, 3, 10, 0).ticks, at(2024, 3, 3, 9, 0), true},
        {"same date a year on", at(2023, 3, 3, 9, 0).ticks, at(2024, 3, 3, 9, 0), true},
        {"just after midnight", at(2024, 3, 2, 23, 59, 59).ticks, at(2024, 3, 3, 0, 0, 0), true},
        {"just before midnight", at(2024, 3, 3, 0, 0, 0).ticks, at(2024, 3, 3, 23, 59, 59), false},
        {"clock set back within the day", at(2024, 3, 3, 10, 0).ticks, at(2024, 3, 3, 9, 0), false},
        {"clock set back a day", at(2024, 3, 4, 9, 0).ticks, at(2024, 3, 3, 9, 0), false},
        {"a reset stored past year 9999", std::numeric_limits<std::int64_t>::max(),
         at(2024, 3, 3, 9, 0), false},
        {"a negative reset", -5, at(2024, 3, 3, 9, 0), true},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryPreferenceStore fresh;
        gm.preferenceStore = &fresh;
        // The manager is shared by all cases, so its slots are emptied; otherwise the previous
        // case's missions would hide what is loaded from this store.
        gm.m_oPlayableDailyMissionInfos = {{{-1, -1}, {-1, -1}, {-1, -1}}};
        clock.SetLocal(c.now);
        fresh.Set(PrefKeys::kDailyMissionTicks, c.lastReset);
        // Only slot 0 is stored. The day check has to fill slots 1 and 2 even when the day is not
        // renewed, which the loop over the slots confirms.
        fresh.Set(PrefKeys::PlayableDailyMission(0), kPopYellow);
        fresh.Set(PrefKeys::PlayableDailyMissionReward(0), 0);
        fresh.Set(PrefKeys::DailyMission(kPopYellow), 2);
        fresh.Set(PrefKeys::kClearDailyMissionCount, 5);
        fresh.Set(PrefKeys::kIsClearHardMission, true);
        fresh.Set(PrefKeys::kMissionLevel, 4);
        gm.DailyMissionDayCheck();
        EXPECT_EQ(fresh.Get(PrefKeys::DailyMission(kPopYellow)), c.renews ? 0 : 2);
        EXPECT_EQ(fresh.Get(PrefKeys::kClearDailyMissionCount), c.renews ? 0 : 5);
        EXPECT_EQ(fresh.Get(PrefKeys::kIsClearHardMission), !c.renews);
        EXPECT_GE(gm.todayMission, 1);
        EXPECT_LE(gm.todayMission, 10);
        // Exact values are checked only for a kept day. On a renewed one the draw may happen to
        // give level 4 or the yellow mission again.
        if (!c.renews) {
            EXPECT_EQ(gm.todayMission, 4);
            EXPECT_EQ(gm.m_oPlayableDailyMissionInfos[0].first, kPopYellow);
        }
        for (const auto& [id, reward] : gm.m_oPlayableDailyMissionInfos) {
            EXPECT_GE(id, 0) << "every slot holds a mission";
            EXPECT_TRUE(reward == 0 || reward == 2);
        }
        // The mark never stays on a later date than today's, so the next new day renews.
        EXPECT_LE(DateTime::FromTicks(fresh.Get(PrefKeys::kDailyMissionTicks)).Date(),
                  c.now.Date());
        // The mark also moves when it lay on a later date. With a reset stored on 4 March and the
        // clock back on 3 March, progress is kept but the mark becomes 3 March, so 4 March renews
        // again. A mark from 10:00 seen at 9:00 on the same date is not checked here.
        if (c.renews || DateTime::FromTicks(c.lastReset).Date() > c.now.Date()) {
            EXPECT_EQ(fresh.Get(PrefKeys::kDailyMissionTicks), c.now.ticks);
        }
    }
}

// Local dates are the player's own: 23:30 UTC is already tomorrow at UTC+2.
TEST_F(DailyMissionRig, TheDateIsTheLocalOne) {
    // At UTC+2 the two moments below are 23:30 on 3 March and 00:30 on 4 March. In UTC both fall
    // on 3 March, so a check on the UTC date would miss the renewal.
    clock.SetUtcOffsetSeconds(2 * 3600);
    store.Set(PrefKeys::kDailyMissionTicks, DateTime::FromParts(2024, 3, 3, 20, 0).ticks);
    clock.SetUtc(DateTime::FromParts(2024, 3, 3, 21, 30));
    store.Set(PrefKeys::kClearDailyMissionCount, 3);
    gm.DailyMissionDayCheck();
    EXPECT_EQ(store.Get(PrefKeys::kClearDailyMissionCount), 3) << "23:30 local, the same day";
    clock.SetUtc(DateTime::FromParts(2024, 3, 3, 22, 30));
    gm.DailyMissionDayCheck();
    EXPECT_EQ(store.Get(PrefKeys::kClearDailyMissionCount), 0) << "00:30 local, the next day";
}

TEST_F(DailyMissionRig, AFreeMissionIsSoughtFromTheStartWrappingRound) {
    // Slot 0 is empty, which the search needs before it offers anything.
    gm.m_oPlayableDailyMissionInfos = {{{-1, -1}, {3, 0}, {4, 0}}};
    EXPECT_EQ(gm.FindPlayableDailyMissionID(14), 14);
    // Any progress makes a mission unavailable, so the search from 14 passes the end of the table
    // and goes on at 0.
    gm.SetDailyMissionCount(14, 1);
    EXPECT_EQ(gm.FindPlayableDailyMissionID(14), 0) << "14, then 0";
    for (int id = 0; id < 15; ++id) {
        gm.SetDailyMissionCount(id, 1);
    }
    EXPECT_EQ(gm.FindPlayableDailyMissionID(3), -1) << "every mission has progress";
    gm.SetDailyMissionCount(6, 0);
    // From 3 the search passes 3, 4 and 5, which all have progress, and stops at 6.
    EXPECT_EQ(gm.FindPlayableDailyMissionID(3), 6);
    // Mission 6 is still free, but with all three slots taken the search returns -1 anyway.
    gm.m_oPlayableDailyMissionInfos[0] = {1, 0};
    EXPECT_EQ(gm.FindPlayableDailyMissionID(3), -1) << "no slot is empty";
}

TEST_F(DailyMissionRig, EachEventCountsForTheSlotsOfItsKindAndTarget) {
    Slots(kPopRed, kPopRed, kDropGreen);
    // A duet of yellow and red pops once for red, in both slots that hold it.
    gm.CountBubbleDailyMission(EDailyMission::BUBBLE_POP, 1, 0);
    // A plain yellow bubble, with -1 for no second colour, adds nothing because no slot asks for
    // yellow.
    gm.CountBubbleDailyMission(EDailyMission::BUBBLE_POP, 1, -1);
    // Both halves are green, yet one dropped bubble counts once.
    gm.CountBubbleDailyMission(EDailyMission::BUBBLE_DROP, 2, 2);
    gm.CountBubbleDailyMission(EDailyMission::BUBBLE_DROP, 0, -1);
    // One pop with red in it, counted for two slots, gives 2.
    EXPECT_EQ(gm.GetDailyMissionCount(kPopRed), 2);
    EXPECT_EQ(gm.GetDailyMissionCount(kDropGreen), 1);
    EXPECT_EQ(store.Get(PrefKeys::DailyMission(kPopRed)), 0) << "stored when the turn ends";
    // Counting changes memory only; this call writes the counts to the store, where 0 becomes 2.
    gm.FlushDailyMissionCounts();
    EXPECT_EQ(store.Get(PrefKeys::DailyMission(kPopRed)), 2);

    Slots(kBombUse, kLaserUse, kCombo);
    // Item 0 is the bomb and item 3 the laser: for missions of this kind the table's target column
    // holds the item number, so each use reaches its own slot.
    gm.CountItemUseDailyMission(0);
    gm.CountItemUseDailyMission(2);  // lightning counts for neither
    gm.CountItemUseDailyMission(3);
    gm.CountDailyMission(EDailyMission::BUBBLE_COMBO, 0, 1);
    // A cleared level is reported, but its mission is in no slot, so its count must stay at 0.
    gm.CountDailyMission(EDailyMission::CLEAR_LEVEL, 0, 1);
    EXPECT_EQ(gm.GetDailyMissionCount(kBombUse), 1);
    EXPECT_EQ(gm.GetDailyMissionCount(kLaserUse), 1);
    EXPECT_EQ(gm.GetDailyMissionCount(kCombo), 1);
    EXPECT_EQ(gm.GetDailyMissionCount(kClearLevel), 0) << "not in a slot";
}

TEST_F(DailyMissionRig, ACompletedMissionPaysOnceAndMakesWayForANewOne) {
    Slots(kPopRed, kBombUse, kCombo);
    gm.coin = 10;
    // With no progress the collection is refused with a reason, and the coins stay at 10.
    GameManager::DailyMissionReward r = gm.CollectDailyMission(0);
    EXPECT_FALSE(r.granted);
    EXPECT_FALSE(r.refusal.empty());
    EXPECT_EQ(gm.coin, 10);

    gm.AddDailyMissionCount(kPopRed, 3);
    EXPECT_TRUE(gm.IsDailyMissionComplete(0));
    r = gm.CollectDailyMission(0);
    ASSERT_TRUE(r.granted) << r.refusal;
    EXPECT_EQ(r.rewardType, ERewardType::COIN);
    // The amount is drawn at random, so the test checks its range and then that memory and store
    // both rose by exactly that amount.
    EXPECT_GE(r.coins, 3);
    EXPECT_LE(r.coins, 15);
    EXPECT_EQ(gm.coin, 10 + r.coins);
    EXPECT_EQ(store.Get(PrefKeys::kCoin), 10 + r.coins);
    EXPECT_EQ(store.Get(PrefKeys::kClearDailyMissionCount), 1);
    // The old count of 3 stays. As a mission with progress is not free, the slot cannot be given
    // the same mission straight back.
    EXPECT_EQ(store.Get(PrefKeys::DailyMission(kPopRed)), 3) << "progress goes on counting";
    const int replaced = store.Get(PrefKeys::PlayableDailyMission(0));
    EXPECT_NE(replaced, kPopRed);
    EXPECT_EQ(gm.m_oPlayableDailyMissionInfos[0].first, replaced);
    EXPECT_FALSE(gm.IsDailyMissionComplete(0)) << "a second tap finds the new mission";
    EXPECT_FALSE(gm.CollectDailyMission(0).granted);

    // An item reward: m_nNumItems of a drawn booster.
    gm.AddDailyMissionCount(kBombUse, 1);
    r = gm.CollectDailyMission(1);
    ASSERT_TRUE(r.granted);
    EXPECT_EQ(r.rewardType, ERewardType::ITEM);
    EXPECT_EQ(r.items, 2);
    EXPECT_EQ(store.Get(PrefKeys::SpecialBubbleItemCount(r.booster)), 1 + 2)
        << "a fresh stock of 1 and the 2 of the reward";
}

TEST_F(DailyMissionRig, TwelveCollectionsPayADayAndTheThirteenthDoesNot) {
    Slots(kClearLevel, kCombo, kCombo);
    // Every other mission has progress, so slot 0 cannot be refilled and keeps its mission.
    for (int id = 0; id < 15; ++id) {
        // A count of 1 also completes the clear mission in slot 0, whose target is 1. It stays
        // complete after each payment, so the same slot can be collected again and again.
        gm.SetDailyMissionCount(id, 1);
    }
    gm.coin = 0;
    // Starting at 10 leaves two paid collections before the cap: 10 to 11, then 11 to 12.
    store.Set(PrefKeys::kClearDailyMissionCount, 10);
    EXPECT_TRUE(gm.CollectDailyMission(0).granted) << "the 11th";
    EXPECT_EQ(gm.m_oPlayableDailyMissionInfos[0].first, kClearLevel) << "kept";
    EXPECT_TRUE(gm.CollectDailyMission(0).granted) << "the 12th";
    const int coins = gm.coin;
    // The mission is still complete, so the cap alone refuses it. The reason names the 12, and
    // neither coins nor count move.
    const GameManager::DailyMissionReward r = gm.CollectDailyMission(0);
    EXPECT_FALSE(r.granted) << "the 13th";
    EXPECT_NE(r.refusal.find("12"), std::string::npos) << r.refusal;
    EXPECT_EQ(gm.coin, coins);
    EXPECT_EQ(store.Get(PrefKeys::kClearDailyMissionCount), 12);
}

TEST_F(DailyMissionRig, BadTableRowsKeepTheirPlaceAndAreNeverOffered) {
    // The columns stand in another order than in Table(), so they must be found by their header
    // names. The six middle rows each break in their own way: a target of 9, an unknown kind, the
    // lightning item, a word for a number, a number too large, and missing fields.
    TempFolder::WriteFile(folder_ / "Scriptables/MissionInfoTable.csv",
                          "m_eDailyMission,m_nTarget,m_nNumTargets,m_nNumItems,m_nNumFreeRounds\n"
                          "1000,0,5,1,1\n"
                          "1000,9,5,1,1\n"
                          "1234,0,5,1,1\n"
                          "4000,2,5,1,1\n"
                          "1000,0,zero,1,1\n"
                          "1000,0,99999999999,1,1\n"
                          "1000,0\n"
                          "2000,5,5,1,1\n");
    // A new manager is used so that the table is read from the file just written and not taken
    // from an earlier read.
    GameManager fresh;
    fresh.preferenceStore = &store;
    const MissionInfoTable& table = fresh.missionInfoTable();
    // Bad rows are counted too. Ids are row positions and are stored with the player's progress,
    // so dropping a row would shift every later mission.
    ASSERT_EQ(table.Count(), 8);
    EXPECT_TRUE(table.IsPlayable(0));
    for (int id = 1; id <= 6; ++id) {
        EXPECT_FALSE(table.IsPlayable(id)) << id;
    }
    EXPECT_TRUE(table.IsPlayable(7)) << "the last row keeps id 7";
    EXPECT_EQ(table.GetDailyMissionInfo(7).m_eDailyMission, EDailyMission::BUBBLE_DROP);
    ASSERT_EQ(table.problems().size(), 6U);
    EXPECT_NE(table.problems()[0].find("MissionInfoTable.csv line 3"), std::string::npos)
        << table.problems()[0];
    EXPECT_NE(table.problems()[3].find("\"zero\""), std::string::npos) << table.problems()[3];
    // Out of the table: false and an all-zero record.
    STDailyMissionInfo info;
    // Eight rows make 0 to 7 the valid ids, so 8 is the first one outside.
    EXPECT_FALSE(table.TryGetDailyMissionInfo(8, info));
    EXPECT_EQ(info.m_nNumTargets, 0);
    EXPECT_FALSE(table.TryGetDailyMissionInfo(-1, info));
}

TEST(MissionInfoTableRead, AMissingOrOversizedFileOrHeaderOffersNothing) {
    TempFolder folder;
    MissionInfoTable missing;
    // The folder is empty. Loading reports one problem that names the file, and the table stays
    // empty.
    missing.Load(folder.path());
    EXPECT_EQ(missing.Count(), 0);
    ASSERT_EQ(missing.problems().size(), 1U);
    EXPECT_NE(missing.problems()[0].find("MissionInfoTable.csv"), std::string::npos);

    TempFolder::WriteFile(folder / "Scriptables/MissionInfoTable.csv",
                          std::string(MissionInfoTable::kMaxBytes + 1, '1'));
    MissionInfoTable huge;
    huge.Load(folder.path());
    EXPECT_EQ(huge.Count(), 0);

    MissionInfoTable noColumn;
    // The header lacks the column for the number of targets; no row is taken and the problem names
    // the missing column.
    noColumn.Parse("m_nTarget,m_eDailyMission\n0,1000\n", "T.csv");
    EXPECT_EQ(noColumn.Count(), 0);
    EXPECT_NE(noColumn.problems().at(0).find("m_nNumTargets"), std::string::npos);

    std::string many = "m_nTarget,m_nNumTargets,m_eDailyMission,m_nNumItems,m_nNumFreeRounds\n";
    // Five rows more than the limit, with Windows line ends to show that the carriage return does
    // not spoil the last field.
    for (std::size_t i = 0; i < MissionInfoTable::kMaxRows + 5; ++i) {
        many += "0,5,1000,1,1\r\n";
    }
    MissionInfoTable capped;
    capped.Parse(many, "T.csv");
    EXPECT_EQ(capped.Count(), static_cast<int>(MissionInfoTable::kMaxRows));
    // The five extra rows together give a single problem, so a very long file cannot fill the
    // list.
    EXPECT_EQ(capped.problems().size(), 1U);
}

}  // namespace
}  // namespace orbalune::test
