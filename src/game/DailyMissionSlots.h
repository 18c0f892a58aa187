#pragma once

#include <array>
#include <string_view>

#include "game/GameManager.h"

namespace orbalune {

namespace engine {
class PreferenceStore;
}  // namespace engine

// One daily-mission slot as stored: what it asks, how far it is, what it pays. Read-only, for
// the commands that show progress (sim, profile).
struct DailyMissionSlotView {
    int slot = 0;
    int id = -1;
    EDailyMission kind = EDailyMission::NONE;
    int target = 0;
    int progress = 0;
    int needed = 0;
    ERewardType reward = ERewardType::NONE;
    bool complete = false;
};

using DailyMissionSlotViews =
    std::array<DailyMissionSlotView, GameManager::MAX_NUM_PLABLE_DAILY_MISSIONS>;

// The three slots from the store and the table; an id the table does not offer reads as an
// empty slot (id -1, nothing needed).
[[nodiscard]] DailyMissionSlotViews ReadDailyMissionSlots(const engine::PreferenceStore& store,
                                                          const MissionInfoTable& table);

// "coin", "free_round", "item" or "none".
[[nodiscard]] std::string_view RewardTypeName(ERewardType type);

}  // namespace orbalune
