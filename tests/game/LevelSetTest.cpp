/*
 * Starts levels from small level texts and checks what the start leaves in the game manager, the
 * shooter, the cells, the stored preferences and the front window. A test builds a LevelText,
 * overrides settings with Set, hands it to a GameHarness and reads the state once Start has
 * succeeded. One test expects the start to fail and therefore boots and starts by hand. The last
 * one goes on to shoot and compares two games of one seed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/GameHarness.h"
#include "game/PrefKeys.h"

namespace orbalune::test {
namespace {

constexpr const char* kEmpty = "X-1-10x";
constexpr const char* kYellow = "O-1-11x";

// Two full rows of 11, so cells 0 to 21 are filled and cell 22 is the first one the text leaves
// open.
LevelText TwoRows() {
    LevelText level;
    level.rows = {CodeRow(11, kYellow), CodeRow(11, "O-1-12x")};
    return level;
}

struct CounterCase {
    // std::nullopt leaves the setting out of the level text, which is a different input from "0"
    // though both end as 1.
    std::optional<std::string> value;
    int expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// CounterCase.
void PrintTo(const CounterCase& c, std::ostream* out) {
    *out << "{value " << (c.value ? "\"" + *c.value + "\"" : "absent") << ", expected "
         << c.expected << "}";
}

class MissionCounters : public ::testing::TestWithParam<CounterCase> {};

TEST_P(MissionCounters, AreRaisedToAtLeastOne) {
    LevelText level = TwoRows();
    // The three settings get the same value, so one expected number serves all the fields below.
    level.Set("HIT_COUNT", GetParam().value)
        .Set("ATK_COUNT", GetParam().value)
        .Set("REGEN_COUNT", GetParam().value);
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(h.gm().m_nLeftHitCount, GetParam().expected);
    EXPECT_EQ(h.gm().m_nMaxLeftHitCount, GetParam().expected);
    EXPECT_EQ(h.gm().m_nATKCount, GetParam().expected);
    EXPECT_EQ(h.gm().m_nMaxLeftRegenCount, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, MissionCounters,
                         ::testing::Values(CounterCase{std::nullopt, 1}, CounterCase{"0", 1},
                                           CounterCase{"1", 1}, CounterCase{"5", 5}),
                         [](const ::testing::TestParamInfo<CounterCase>& tested) {
                             // Test names may hold only letters, digits and underscores; a value
                             // such as "-1" would need another spelling here.
                             const auto& value = tested.param.value;
                             return value ? "Value" + *value : std::string("Absent");
                         });

TEST(LevelSet, ReadsBoardShotsStarsBoostersAndColours) {
    LevelText level = TwoRows();
    level.Set("BUBBLE_COLOR", "x123")
        .Set("ITEM", "OXOXO")
        .Set("BUBBLE_COUNT", "17")
        .Set("STAR_SCORE_0", "150")
        .Set("STAR_SCORE_2", "950")
        .Set("STAR_MAX", "900")
        .Set("LEVEL_DIFFICULTY", "2");
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    // The leading x is not a colour: "x123" gives 1, 2 and 3.
    EXPECT_EQ(h.shooter().levelBubbleColorNum, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h.shooter().bubbleColorNum[0], 1);
    EXPECT_EQ(h.shooter().bubbleColorNum[1], 2);
    EXPECT_EQ(h.shooter().leftBubbleCount, 17);
    EXPECT_EQ(h.gm().itemUseAble, (std::array<bool, 5>{true, false, true, false, true}));
    EXPECT_EQ(h.gm().starScore[0], 150);
    EXPECT_EQ(h.gm().maxScore, 900);
    EXPECT_EQ(h.gm().levelDifficulty, 2);
    // Marks are placed by STAR_MAX, not by the highest star score: 150 of 900 is about 0.17, while
    // 950 of 900 would be about 1.06 and is cut.
    EXPECT_FLOAT_EQ(h.gm().starMarkPosition[0], 150.0f / 900.0f);
    EXPECT_FLOAT_EQ(h.gm().starMarkPosition[2], 0.9f) << "950 / 900 kept within 0.1 and 0.9";
    // The board is the level's codes, every further cell empty.
    EXPECT_EQ(h.game().CellCodes(), level.rows[0] + ";" + level.rows[1]);
    EXPECT_EQ(h.Code(22), kEmpty);
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");
    EXPECT_TRUE(h.game().ReadyToShoot());
}

TEST(LevelSet, OneCharacterColourListLeavesTheColoursToTheBoard) {
    GameHarness h(TwoRows());
    ASSERT_TRUE(h.Start());
    EXPECT_TRUE(h.shooter().levelBubbleColorNum.empty());
    // Only yellow and green are on the board.
    for (int c : h.shooter().bubbleColorNum) {
        EXPECT_TRUE(c == 1 || c == 2) << c;
    }
}

TEST(LevelSet, GroupsAndUsedSpecialsFollowTheCells) {
    LevelText level;
    // A counter showing 3, a cloud, a curtain, a mask and a morph bubble.
    level.rows = {CodeRow(11, kYellow,
                          {{0, "O-1071x"},
                           {1, "O04-10x"},
                           {2, "O-1231x"},
                           {3, "O-1241x"},
                           {4, "O-1251x"},
                           {5, "O-1091x"}})};
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    // Cells 0 and 5 hold counters with different numbers, 07 and 09 in their codes, and both join
    // this pool.
    EXPECT_EQ(h.gm().counterCellControlPool.size(), 2U);
    EXPECT_EQ(h.gm().cloudCellControlPool.size(), 1U);
    EXPECT_EQ(h.gm().curtainCellControlPool.size(), 1U);
    EXPECT_EQ(h.gm().maskCellControlPool.size(), 1U);
    EXPECT_EQ(h.gm().morphCellControlPool.size(), 1U);
    // List 0 takes the code's first number (04 in "O04-10x"), list 1 the second (23 in "O-1231x").
    EXPECT_EQ(h.gm().usedSpecialNum_0, (std::vector<int>{4}));
    // Counters enter once, as 5.
    EXPECT_EQ(h.gm().usedSpecialNum_1, (std::vector<int>{5, 23, 24, 25}));
}

TEST(LevelSet, ALevelThatCannotBePlayedReturnsToTheMap) {
    LevelText level = TwoRows();
    level.Set("GRID_X", std::nullopt);
    GameHarness h(level);
    // Boot and StartLevel are called apart so that a failed boot cannot pass for the refused
    // level.
    ASSERT_TRUE(h.game().Boot());
    EXPECT_FALSE(h.game().StartLevel(1));
    EXPECT_FALSE(h.gm().inGame);
    EXPECT_EQ(h.ui().FrontWindow(), "main");
}

struct PlayCountCase {
    int before;
    bool rateUsCleared;
};

void PrintTo(const PlayCountCase& c, std::ostream* out) {
    *out << std::boolalpha << "{before " << c.before << ", rateUsCleared " << c.rateUsCleared
         << "}";
}

class PlayCount : public ::testing::TestWithParam<PlayCountCase> {};

TEST_P(PlayCount, TheTwoHundredthStartClearsRateUs) {
    const int before = GetParam().before;
    // Both values must be stored before Start, which raises the count: 199 becomes 200 and clears
    // the flag, while 198 and 200 become 199 and 201 and leave it set.
    GameHarness h(TwoRows(), 7, [before](engine::PreferenceStore& store) {
        store.Set(PrefKeys::kPlayCount, before);
        store.Set(PrefKeys::kRateUs, true);
    });
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(h.store().Get(PrefKeys::kPlayCount), before + 1);
    EXPECT_EQ(h.store().Get(PrefKeys::kRateUs), !GetParam().rateUsCleared);
}

INSTANTIATE_TEST_SUITE_P(Starts, PlayCount,
                         ::testing::Values(PlayCountCase{198, false}, PlayCountCase{199, true},
                                           PlayCountCase{200, false}),
                         [](const ::testing::TestParamInfo<PlayCountCase>& tested) {
                             return "After" + std::to_string(tested.param.before) + "Starts";
                         });

TEST(LevelSet, SameSeedSameGame) {
    const auto play = [](std::uint64_t seed) {
        GameHarness h(TwoRows(), seed);
        EXPECT_TRUE(h.Start());
        std::string out;
        for (float dx : {-0.4f, 0.0f, 0.4f, -0.2f}) {
            h.Shoot(dx, 1.0f);
            // The state is added after each shot, so a difference that later evens out still fails
            // the comparison.
            out += h.game().StateJson() + "\n";
        }
        return out;
    };
    EXPECT_EQ(play(11), play(11));
}

}  // namespace
}  // namespace orbalune::test
