#include "game/LevelBot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "GameHarness.h"
#include "board/CellManager.h"

namespace orbalune {
namespace {

const std::filesystem::path kData = std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data";

LevelBotOptions Options(int level, std::uint64_t seed) {
    LevelBotOptions o;
    o.dataDir = kData;
    o.level = level;
    o.seed = seed;
    return o;
}

TEST(LevelBot, WinsTheFirstLevelAndRepeatsItselfForASeed) {
    // Level 1 is tuned so the bot wins nearly every run, not every one: most of a few seeds.
    int wins = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        wins += LevelBot::Play(Options(1, seed)).won ? 1 : 0;
    }
    EXPECT_GE(wins, 3);
    const LevelBotResult a = LevelBot::Play(Options(1, 5));
    const LevelBotResult b = LevelBot::Play(Options(1, 5));
    ASSERT_TRUE(a.started);
    EXPECT_EQ(a.won, b.won);
    EXPECT_GT(a.shots, 0);
    EXPECT_GT(a.score, 0);
    EXPECT_EQ(a.shots, b.shots);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.stars, b.stars);
}

TEST(LevelBot, RunsOnThreadsMatchRunsInTurn) {
    std::vector<LevelBotResult> alone;
    for (int seed = 1; seed <= 3; ++seed) {
        alone.push_back(LevelBot::Play(Options(2, static_cast<std::uint64_t>(seed))));
    }
    std::vector<LevelBotResult> threaded(3);
    {
        std::vector<std::jthread> threads;
        for (int seed = 1; seed <= 3; ++seed) {
            threads.emplace_back([&threaded, seed] {
                threaded[static_cast<std::size_t>(seed - 1)] =
                    LevelBot::Play(Options(2, static_cast<std::uint64_t>(seed)));
            });
        }
    }
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].won, threaded[i].won) << i;
        EXPECT_EQ(alone[i].shots, threaded[i].shots) << i;
        EXPECT_EQ(alone[i].score, threaded[i].score) << i;
    }
}

// Row 0 holds two colour-0 bubbles and an empty cell 2; row 1 hangs a colour-2 bubble from them.
TEST(LevelBot, ScoresALandingByItsPopsAndDrops) {
    test::LevelText level;
    level.rows = {test::CodeRow(11, "X-1-10x", {{0, "O-1-10x"}, {1, "O-1-10x"}, {5, "O-1-13x"}}),
                  test::CodeRow(11, "X-1-10x", {{0, "O-1-12x"}})};
    test::GameHarness h(level);
    ASSERT_TRUE(h.Start());
    const CellControl& target = *h.cells().Cell(2);
    const double pop = LevelBot::ScoreLanding(h.game(), target, 0, false);
    const double miss = LevelBot::ScoreLanding(h.game(), target, 1, false);
    const double join = LevelBot::ScoreLanding(h.game(), *h.cells().Cell(4), 3, false);
    EXPECT_GT(pop, miss);
    EXPECT_GT(pop, join);
    EXPECT_GT(join, miss);
    // Two pops and the shot, and the hanging bubble falls with them.
    EXPECT_GE(pop, 30.0 + 14.0 - 1.0);
}

// The same pair of colour-0 bubbles beside empty cell 2, once plain, once with the second one
// chained (it loses its chain and stays, holding the colour-2 bubble under it), once with a
// black hole beside the landing cell (the shot is swallowed).
TEST(LevelBot, CountsALayerAsLessThanAPopAndAvoidsBlackHoles) {
    const auto score = [](const char* second, const char* beside) {
        test::LevelText level;
        level.rows = {test::CodeRow(11, "X-1-10x", {{0, "O-1-10x"}, {1, second}, {3, beside}}),
                      test::CodeRow(11, "X-1-10x", {{0, "O-1-12x"}, {1, "O-1-12x"}})};
        test::GameHarness h(level);
        EXPECT_TRUE(h.Start());
        return LevelBot::ScoreLanding(h.game(), *h.cells().Cell(2), 0, false);
    };
    const double plain = score("O-1-10x", "O-1-14x");
    const double chained = score("O-1000x", "O-1-14x");
    const double swallowed = score("O-1-10x", "O03-10x");
    EXPECT_GT(plain, chained);
    // The chained bubble still pops the other two: more than landing without a group.
    EXPECT_GT(chained, score("O-1-11x", "O-1-14x"));
    EXPECT_LT(swallowed, 0.0);
}

TEST(LevelBot, AMissingLevelDoesNotStart) {
    LevelBotOptions o = Options(1, 1);
    o.levelFile = kData / "LevelData" / "no-such-level.csv";
    const LevelBotResult r = LevelBot::Play(o);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.won);
}

}  // namespace
}  // namespace orbalune
