#pragma once

#include <string_view>

namespace orbalune {

// Mission kind of a level.
enum class EMission { NONE = -1, NORMAL = 0, BOSS = 1, TREASURE = 2 };

// Kinds of daily mission; the board counts pops and drops of the first two.
enum class EDailyMission {
    NONE = -1,
    BUBBLE_POP = 1000,
    BUBBLE_DROP = 2000,
    BUBBLE_COMBO = 3000,
    ITEM_USE = 4000,
    PLAY_LEVEL = 5000,
    CLEAR_LEVEL = 6000,
    COLLECT_STARS = 7000,
    CONTINOUS_CLEAR_LEVEL = 8000,
    MAX_VAL = 8001,
};

// What a reward gives; the first four are the booster numbers.
enum class EReward {
    NONE = -1,
    BOMB = 0,
    RAINBOW = 1,
    LIGHTNING = 2,
    LASER = 3,
    COIN = 4,
    FREE_ROUND = 5,
    MAX_VAL = 6
};

// The reward kind of a daily mission.
enum class ERewardType { NONE = -1, COIN = 0, FREE_ROUND = 1, ITEM = 2 };

// Shared constants of the game. The board's values are here; the other subsystems add theirs.
struct GlobalDefine {
    // Grid size before any level and the fixed width of the hit-target grid.
    static constexpr int gridDefaultX = 11;
    static constexpr int gridDefaultY = 90;
    static constexpr int hitTargetGridX = 21;

    // Grid geometry: cell pitch 1, rows 0.866 apart, row pairs 1.732 apart.
    static constexpr float cellPitch = 1.0f;
    static constexpr float rowHeight = 0.866f;
    static constexpr float rowPairHeight = 1.732f;
    static constexpr float bubbleRadius = 0.5f;
    // Rows added below the last row when the bubbles have grown down to it.
    static constexpr int addCellsLines = 4;

    // Number of colours and of neighbour slots.
    static constexpr int colorCount = 6;
    static constexpr int aroundSlotCount = 6;

    // Pools made once at start-up.
    static constexpr int scoreLabelPoolSize = 400;
    static constexpr int collectBubblePoolSize = 400;
    static constexpr int popEffectPoolSize = 80;
    static constexpr int themedPopEffectPoolSize = 90;
    static constexpr int flyingEffectPoolSize = 60;
    static constexpr int dropBubblePoolSize = 200;
    static constexpr int ceilingColliderCount = 32;
    static constexpr int webGroupCount = 100;

    // Timings of the board.
    static constexpr float colorPopDelay = 0.04f;
    static constexpr int bounceFrames = 5;
    static constexpr float bounceStep = 0.02f;

    // Collision layers and tags of the board.
    static constexpr std::string_view cellOnLayer = "CellOn";
    static constexpr std::string_view cellOffLayer = "CellOff";
    static constexpr std::string_view lineReflectWallLayer = "LineReflectWall";
    static constexpr std::string_view cellTag = "Cell";
    static constexpr std::string_view wallTag = "Wall";

    // Animation trigger of the target when it is hit.
    static constexpr std::string_view HIT_TARGET_HIT_KEY = "Boss.Hit";
};

}  // namespace orbalune
