/*
 * Builds a read-only picture of the daily-mission slots by joining two sources: the store holds
 * each slot's mission id, progress and reward, the table holds what that mission asks. Nothing is
 * written back, so it can be called at any time between store writes.
 */
#include "game/DailyMissionSlots.h"

#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"

namespace orbalune {

DailyMissionSlotViews ReadDailyMissionSlots(const engine::PreferenceStore& store,
                                            const MissionInfoTable& table) {
    DailyMissionSlotViews views{};
    for (int i = 0; i < GameManager::MAX_NUM_PLABLE_DAILY_MISSIONS; ++i) {
        DailyMissionSlotView& v = views[static_cast<std::size_t>(i)];
        v.slot = i;
        const int id = store.Get(PrefKeys::PlayableDailyMission(i));
        // The slot number is set before this check, so an empty slot still tells which one it is.
        if (!table.IsPlayable(id)) {
            continue;
        }
        const STDailyMissionInfo info = table.GetDailyMissionInfo(id);
        v.id = id;
        v.kind = info.m_eDailyMission;
        v.target = info.m_nTarget;
        v.progress = store.Get(PrefKeys::DailyMission(id));
        v.needed = info.m_nNumTargets;
        v.reward = static_cast<ERewardType>(store.Get(PrefKeys::PlayableDailyMissionReward(i)));
        // Progress may pass the need: 12 of 10 is complete too.
        v.complete = v.progress >= v.needed;
    }
    return views;
}

std::string_view RewardTypeName(ERewardType type) {
    switch (type) {
        case ERewardType::COIN:
            return "coin";
        case ERewardType::FREE_ROUND:
            return "free_round";
        case ERewardType::ITEM:
            return "item";
        default:
            return "none";
    }
}

}  // namespace orbalune
