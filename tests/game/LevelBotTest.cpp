#include "game/LevelBot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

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
    const LevelBotResult a = LevelBot::Play(Options(1, 5));
    const LevelBotResult b = LevelBot::Play(Options(1, 5));
    ASSERT_TRUE(a.started);
    EXPECT_TRUE(a.won);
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

TEST(LevelBot, AMissingLevelDoesNotStart) {
    LevelBotOptions o = Options(1, 1);
    o.levelFile = kData / "LevelData" / "no-such-level.csv";
    const LevelBotResult r = LevelBot::Play(o);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.won);
}

}  // namespace
}  // namespace orbalune
