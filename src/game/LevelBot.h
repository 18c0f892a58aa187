#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "common/CodeManager.h"

namespace orbalune {

class HeadlessGame;
class CellControl;
class CellManager;

struct LevelBotOptions {
    std::filesystem::path dataDir = "data";
    // A single level file played instead of the data folder's level (the generator's drafts).
    std::filesystem::path levelFile;
    int level = 1;
    std::uint64_t seed = 1;
    // Aims swept per shot between the two side limits.
    int aimCount = 61;
    // Readies the free bomb when its gauge is full and a big pile is in reach.
    bool useBoosters = true;
};

struct LevelBotResult {
    int level = 0;
    std::uint64_t seed = 0;
    bool started = false;
    bool won = false;
    int shots = 0;
    int score = 0;
    int stars = 0;
    int boostersUsed = 0;
    // The level as the game read it: LEVEL_DIFFICULTY and MISSION.
    int difficulty = 0;
    int mission = 0;
    // Special numbers seen on the board during the run: base specials and overlays.
    std::set<int> baseSpecials;
    std::set<int> overlaySpecials;
};

// Plays one level headless through the same game the sim drives, choosing every shot itself:
// it sweeps aims, asks the launcher which cell each lands in, and scores what that landing
// would pop, drop and hit. Same options, same result.
class LevelBot {
public:
    ORB_LOG_CLASS(LevelBot);

    static constexpr float kMinAngleDegrees = 10.0f;
    static constexpr float kMaxAngleDegrees = 170.0f;
    // Shots beyond the level's count that a run may take (continues are declined, so this only
    // guards against a level that never ends).
    static constexpr int kShotGuard = 400;

    static LevelBotResult Play(const LevelBotOptions& options);

    // Worth of landing a bubble of colour `color` in the empty cell `target` (higher is
    // better), from the board as it stands.
    static double ScoreLanding(const HeadlessGame& game, const CellControl& target, int color,
                               bool hitTargetMission);
    // The same on any board (the window game's play-test probe asks it too).
    static double ScoreLanding(const CellManager& cells, const CellControl& target, int color,
                               bool hitTargetMission);
};

}  // namespace orbalune
