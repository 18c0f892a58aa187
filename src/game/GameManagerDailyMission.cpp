// Daily missions: the day check, the three slots and their progress, counting during play, and
// the collection of a completed mission.

#include <algorithm>
#include <limits>
#include <string>

#include "engine/DateTime.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"

namespace orbalune {

namespace {

// The slots live twice: in m_oPlayableDailyMissionInfos, which counting, completion and collection
// read, and in the preference store. Each slot pairs a mission id with a reward type, and {-1, -1}
// marks an empty one. The day check must run first, as it loads the slots into memory or, on a new
// day, draws them. Play then adds to pendingDailyMissionCounts_, progress is read as stored plus
// pending, and a flush moves the pending part into the store. Collection flushes, tests the slot,
// then pays and refills it inside one batch.
bool IsStoredRewardType(int type) {
    return type == static_cast<int>(ERewardType::COIN) ||
           type == static_cast<int>(ERewardType::FREE_ROUND) ||
           type == static_cast<int>(ERewardType::ITEM);
}

// Three kinds compare the target: an ITEM_USE mission with target 2 counts booster 2 and no other.
// The remaining kinds have nothing to match, so whatever the caller passes as target counts.
bool TargetCounts(const STDailyMissionInfo& info, int target) {
    switch (info.m_eDailyMission) {
        case EDailyMission::BUBBLE_POP:
        case EDailyMission::BUBBLE_DROP:
        case EDailyMission::ITEM_USE:
            return info.m_nTarget == target;
        default:
            return true;
    }
}

// Adds in 64 bits and clamps, since signed int overflow is undefined: 2147483647 + 1 stays
// 2147483647.
int SaturatedAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

// An empty range yields minInclusive, and so does a missing generator. Without one the level draw
// gives 1 and the reward draw gives coins.
int GameManager::RandomRange(int minInclusive, int maxExclusive) const {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    return random != nullptr ? random->Range(minInclusive, maxExclusive) : minInclusive;
}

// Loads the table on first use, so callers need no set-up step. While loaded() stays false, each
// call tries the load again.
const MissionInfoTable& GameManager::missionInfoTable() const {
    if (!missionInfoTable_.loaded()) {
        missionInfoTable_.Load(CSVReader::resourcesFolder);
    }
    return missionInfoTable_;
}

// ---------------------------------------------------------------------------------------------
// Progress and slots

int GameManager::GetDailyMissionCount(int a_nMissionID) const {
    int count =
        preferenceStore != nullptr ? preferenceStore->Get(PrefKeys::DailyMission(a_nMissionID)) : 0;
    // Pending counts are added on the fly, so progress is current without a flush: 12 stored and 3
    // pending read as 15.
    if (const auto it = pendingDailyMissionCounts_.find(a_nMissionID);
        it != pendingDailyMissionCounts_.end()) {
        count = SaturatedAdd(count, it->second);
    }
    return count;
}

void GameManager::SetDailyMissionCount(int a_nMissionID, int a_nCount) {
    // Sets an absolute value, so older pending additions must go; otherwise a count set to 0 would
    // still read as the pending amount.
    pendingDailyMissionCounts_.erase(a_nMissionID);
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::DailyMission(a_nMissionID), a_nCount);
    }
}

// Touches memory alone, so counting during play writes nothing to the store. A mission without an
// entry starts from 0.
void GameManager::AddDailyMissionCount(int a_nMissionID, int a_nCount) {
    int& pending = pendingDailyMissionCounts_[a_nMissionID];
    pending = SaturatedAdd(pending, a_nCount);
}

void GameManager::FlushDailyMissionCounts() {
    // Without a store the pending counts are kept rather than dropped, and GetDailyMissionCount
    // still sees them.
    if (pendingDailyMissionCounts_.empty() || preferenceStore == nullptr) {
        return;
    }
    engine::PreferenceBatch batch(*preferenceStore);
    for (const auto& [id, add] : pendingDailyMissionCounts_) {
        const auto key = PrefKeys::DailyMission(id);
        preferenceStore->Set(key, SaturatedAdd(preferenceStore->Get(key), add));
    }
    // Must follow the loop: entries left here would be added again by the next flush and counted
    // twice by reads.
    pendingDailyMissionCounts_.clear();
}

// Reads the store, not the copy in memory, and does not validate the pair; the day check does that
// before the slot is used.
std::pair<int, int> GameManager::GetPlayableDailyMissionInfo(int a_nIdx) const {
    if (preferenceStore == nullptr || a_nIdx < 0 || a_nIdx >= MAX_NUM_PLABLE_DAILY_MISSIONS) {
        return {-1, -1};
    }
    return {preferenceStore->Get(PrefKeys::PlayableDailyMission(a_nIdx)),
            preferenceStore->Get(PrefKeys::PlayableDailyMissionReward(a_nIdx))};
}

void GameManager::SetPlayableDailyMissionInfo(int a_nIdx, std::pair<int, int> info) {
    if (a_nIdx < 0 || a_nIdx >= MAX_NUM_PLABLE_DAILY_MISSIONS) {
        return;
    }
    // The copy in memory changes even without a store, because counting and completion work from
    // it.
    m_oPlayableDailyMissionInfos[static_cast<std::size_t>(a_nIdx)] = info;
    if (preferenceStore != nullptr) {
        engine::PreferenceBatch batch(*preferenceStore);
        preferenceStore->Set(PrefKeys::PlayableDailyMission(a_nIdx), info.first);
        preferenceStore->Set(PrefKeys::PlayableDailyMissionReward(a_nIdx), info.second);
    }
}

int GameManager::FindPlayableDailyMissionID(int a_nStartIdx) {
    // A mission is offered only while some slot is empty in memory, so callers set their slot to
    // {-1, -1} before asking.
    const bool anyEmpty = std::ranges::any_of(m_oPlayableDailyMissionInfos,
                                              [](const auto& slot) { return slot.first < 0; });
    const MissionInfoTable& table = missionInfoTable();
    const int n = table.Count();
    if (!anyEmpty || n <= 0) {
        return -1;
    }
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder: with n = 10, a start of -3 becomes 7.
    const int start = ((a_nStartIdx % n) + n) % n;
    // Walks the table once, wrapping at its end: with n = 5 and start 3 the order is 3, 4, 0, 1,
    // 2.
    for (int k = 0; k < n; ++k) {
        const int id = (start + k) % n;
        // Missions with progress are passed over, so one finished today is not drawn again until
        // the day check zeroes its count. The other slots are not compared, so two slots can hold
        // the same mission.
        if (table.IsPlayable(id) && GetDailyMissionCount(id) <= 0) {
            return id;
        }
    }
    return -1;
}

// The index is used unchecked here, so the caller must pass one within the slots.
void GameManager::ReplaceDailyMission(int a_nIdx) {
    auto& slot = m_oPlayableDailyMissionInfos[static_cast<std::size_t>(a_nIdx)];
    const std::pair<int, int> old = slot;
    // Emptied in memory alone, to make FindPlayableDailyMissionID search at all; the store keeps
    // the old pair until the final set.
    slot = {-1, -1};
    const int n = missionInfoTable().Count();
    const int id = FindPlayableDailyMissionID(RandomRange(0, std::max(1, n)));
    // An even draw between coins and items. Free rounds are never drawn here, though a stored slot
    // may still hold that type.
    const int reward = RandomRange(0, 2) == 0 ? static_cast<int>(ERewardType::COIN)
                                              : static_cast<int>(ERewardType::ITEM);
    // No mission without progress left: the slot keeps the one it had.
    SetPlayableDailyMissionInfo(a_nIdx, id >= 0 ? std::pair<int, int>{id, reward} : old);
}

// ---------------------------------------------------------------------------------------------
// The day check

void GameManager::DailyMissionDayCheck() {
    if (preferenceStore == nullptr || wallClock == nullptr) {
        return;
    }
    engine::PreferenceStore& store = *preferenceStore;
    FlushDailyMissionCounts();
    const engine::DateTime now = wallClock->Now();
    const std::int64_t stored = store.Get(PrefKeys::kDailyMissionTicks);
    // With no mark stored, the last reset is taken as yesterday, so a first run goes down the
    // new-day path and gets its missions.
    const engine::DateTime last =
        stored > 0 ? engine::DateTime::FromTicks(stored) : now.AddDays(-1);

    // 0 means there is no daily level, and CanStartDailyMissionLevel refuses it.
    todayMission = 0;
    if (dailyMissionCount > 0) {
        todayMission = store.Get(PrefKeys::kMissionLevel);
        if (todayMission < 1 || todayMission > dailyMissionCount) {
            // A stored level the pool does not hold (the pool shrank, or a damaged store).
            ORB_WARN("MISSION_LEVEL " + std::to_string(todayMission) + " is not 1 to " +
                     std::to_string(dailyMissionCount) + "; today's level is drawn again");
            // The upper bound is exclusive, hence the + 1: a pool of 20 draws from 1 to 20.
            todayMission = RandomRange(1, dailyMissionCount + 1);
            store.Set(PrefKeys::kMissionLevel, todayMission);
        }
    }

    // Whole local dates: the 3rd of one month is not the 3rd of the next.
    const bool sameDay = last.Date() == now.Date();
    const bool clockSetBack = last.Date() > now.Date();
    // On an unchanged day the slots are read back from the store into memory and repaired where
    // needed, with the progress left as it is.
    if (sameDay || clockSetBack) {
        if (clockSetBack) {
            // Today's missions stay; the mark moves back so the next new day still renews them.
            ORB_LOG("the last daily reset lies after today; the missions stay");
            // With the mark on the 10th and the clock now on the 5th, the mark becomes the 5th and
            // the 6th renews the missions. Left on the 10th, it would hold them until the 11th.
            store.Set(PrefKeys::kDailyMissionTicks, now.ticks);
        }
        const MissionInfoTable& table = missionInfoTable();
        for (int i = 0; i < MAX_NUM_PLABLE_DAILY_MISSIONS; ++i) {
            std::pair<int, int> info = GetPlayableDailyMissionInfo(i);
            m_oPlayableDailyMissionInfos[static_cast<std::size_t>(i)] = info;
            // An empty table offers no mission at all, so the stored slots are then left alone
            // instead of being reported one by one.
            if (!table.IsPlayable(info.first) && table.Count() > 0) {
                if (info.first >= 0) {
                    ORB_WARN("daily-mission slot " + std::to_string(i) + " holds mission " +
                             std::to_string(info.first) + ", which the table does not offer; " +
                             "it gets a new one");
                }
                ReplaceDailyMission(i);
                // The replacement may have changed both halves of the pair, so the reward check
                // below needs the new one.
                info = m_oPlayableDailyMissionInfos[static_cast<std::size_t>(i)];
            }
            if (info.first >= 0 && !IsStoredRewardType(info.second)) {
                ORB_WARN("daily-mission slot " + std::to_string(i) + " has reward type " +
                         std::to_string(info.second) + "; it pays coins");
                SetPlayableDailyMissionInfo(i, {info.first, static_cast<int>(ERewardType::COIN)});
            }
        }
        return;
    }

    ORB_LOG("new day: the daily missions renew");
    // Lives to the end of the method, so the mark, the zeroed counts and the new slots belong to
    // one batch. A mark stored without new slots would keep yesterday's missions for the whole
    // day.
    engine::PreferenceBatch batch(store);
    for (const auto& key : PrefKeys::kIsClearMission) {
        store.Set(key, false);
    }
    if (dailyMissionCount > 0) {
        todayMission = RandomRange(1, dailyMissionCount + 1);
        store.Set(PrefKeys::kMissionLevel, todayMission);
    }
    store.Set(PrefKeys::kDailyMissionTicks, now.ticks);
    const MissionInfoTable& table = missionInfoTable();
    // The loop below drops pending counts for ids in the table; this also drops those for ids
    // outside it.
    pendingDailyMissionCounts_.clear();
    // Must come before the slots are drawn, since a mission with progress left from yesterday
    // would not be offered.
    for (int id = 0; id < table.Count(); ++id) {
        SetDailyMissionCount(id, 0);
    }
    for (int i = 0; i < MAX_NUM_PLABLE_DAILY_MISSIONS; ++i) {
        m_oPlayableDailyMissionInfos[static_cast<std::size_t>(i)] = {-1, -1};
        const int id = FindPlayableDailyMissionID(RandomRange(0, std::max(1, table.Count())));
        const int reward = RandomRange(0, 2) == 0 ? static_cast<int>(ERewardType::COIN)
                                                  : static_cast<int>(ERewardType::ITEM);
        // Unlike ReplaceDailyMission, a failed draw leaves the slot empty: yesterday's mission
        // does not carry over.
        SetPlayableDailyMissionInfo(
            i, id >= 0 ? std::pair<int, int>{id, reward} : std::pair<int, int>{-1, -1});
    }
    // Opens the day's allowance of kMaxDailyMissionRewards again.
    store.Set(PrefKeys::kClearDailyMissionCount, 0);
}

// ---------------------------------------------------------------------------------------------
// Counting

void GameManager::CountDailyMission(EDailyMission kind, int target, int add) {
    if (add == 0) {
        return;
    }
    const MissionInfoTable& table = missionInfoTable();
    // A mission held by two slots counts twice, as each slot counts.
    for (const auto& [id, reward] : m_oPlayableDailyMissionInfos) {
        if (!table.IsPlayable(id)) {
            continue;
        }
        const STDailyMissionInfo info = table.GetDailyMissionInfo(id);
        if (info.m_eDailyMission == kind && TargetCounts(info, target)) {
            AddDailyMissionCount(id, add);
        }
    }
}

// One event carries two colours. With both colours 2, a mission for colour 2 gains 1, where a
// CountDailyMission call per colour would add 2.
void GameManager::CountBubbleDailyMission(EDailyMission kind, int firstColor, int secondColor) {
    if (kind != EDailyMission::BUBBLE_POP && kind != EDailyMission::BUBBLE_DROP) {
        return;
    }
    // A mission whose target is either colour advances once.
    for (const auto& [id, reward] : m_oPlayableDailyMissionInfos) {
        const MissionInfoTable& table = missionInfoTable();
        if (!table.IsPlayable(id)) {
            continue;
        }
        const STDailyMissionInfo info = table.GetDailyMissionInfo(id);
        if (info.m_eDailyMission == kind &&
            (info.m_nTarget == firstColor || info.m_nTarget == secondColor)) {
            AddDailyMissionCount(id, 1);
        }
    }
}

void GameManager::CountItemUseDailyMission(int booster) {
    if (booster < 0 || booster >= static_cast<int>(itemUseMissionCounts.size())) {
        return;
    }
    // The tally per booster grows whether or not a slot holds an item mission.
    ++itemUseMissionCounts[static_cast<std::size_t>(booster)];
    CountDailyMission(EDailyMission::ITEM_USE, booster, 1);
}

// ---------------------------------------------------------------------------------------------
// Completion and collection

bool GameManager::IsDailyMissionComplete(int a_nIdx) {
    if (a_nIdx < 0 || a_nIdx >= MAX_NUM_PLABLE_DAILY_MISSIONS) {
        return false;
    }
    const int id = m_oPlayableDailyMissionInfos[static_cast<std::size_t>(a_nIdx)].first;
    const MissionInfoTable& table = missionInfoTable();
    // The count may pass the target, hence >=: 28 stored and 3 pending complete a mission of 30.
    // The table is asked for details only once the id is known to be playable.
    return table.IsPlayable(id) &&
           GetDailyMissionCount(id) >= table.GetDailyMissionInfo(id).m_nNumTargets;
}

// Looks at progress alone, not at the day's reward limit, so CollectDailyMission can still refuse
// when this returns true.
bool GameManager::AnyDailyMissionComplete() {
    for (int i = 0; i < MAX_NUM_PLABLE_DAILY_MISSIONS; ++i) {
        if (IsDailyMissionComplete(i)) {
            return true;
        }
    }
    return false;
}

int GameManager::DailyMissionRewardsCollected() const {
    return preferenceStore != nullptr ? preferenceStore->Get(PrefKeys::kClearDailyMissionCount) : 0;
}

GameManager::DailyMissionReward GameManager::CollectDailyMission(int a_nIdx) {
    DailyMissionReward result;
    if (a_nIdx < 0 || a_nIdx >= MAX_NUM_PLABLE_DAILY_MISSIONS) {
        result.refusal = "there is no daily-mission slot " + std::to_string(a_nIdx);
        return result;
    }
    FlushDailyMissionCounts();
    if (!IsDailyMissionComplete(a_nIdx)) {
        result.refusal = "the mission of slot " + std::to_string(a_nIdx) + " is not complete";
        return result;
    }
    const int collected = DailyMissionRewardsCollected();
    if (collected >= kMaxDailyMissionRewards) {
        result.refusal = "the " + std::to_string(kMaxDailyMissionRewards) +
                         " mission rewards of today have been collected";
        return result;
    }
    // A copy, because ReplaceDailyMission overwrites the slot before the prize is paid.
    const std::pair<int, int> slot = m_oPlayableDailyMissionInfos[static_cast<std::size_t>(a_nIdx)];
    const STDailyMissionInfo info = missionInfoTable().GetDailyMissionInfo(slot.first);
    result.rewardType = static_cast<ERewardType>(slot.second);
    // Booster and coins are drawn whatever the reward type, so the result carries amounts that
    // were not paid; rewardType tells which one applies.
    result.booster = RandomRange(0, 4);
    // The + 1 lets kDailyMissionMaxCoin itself be drawn.
    result.coins = RandomRange(kDailyMissionMinCoin, kDailyMissionMaxCoin + 1);
    result.items = info.m_stRewardInfo.m_nNumItems;
    result.freeRounds = info.m_stRewardInfo.m_nNumFreeRounds;
    ORB_LOG("slot " + std::to_string(a_nIdx) + ", mission " + std::to_string(slot.first));

    // The prize, the count and the new mission go in together: a kill cannot pay twice or take
    // the prize back.
    {
        engine::PreferenceBatch batch(*preferenceStore);
        preferenceStore->Set(PrefKeys::kClearDailyMissionCount, collected + 1);
        ReplaceDailyMission(a_nIdx);
        switch (result.rewardType) {
            case ERewardType::ITEM:
                GrantReward(static_cast<EReward>(result.booster), result.items);
                break;
            case ERewardType::FREE_ROUND:
                GrantReward(EReward::FREE_ROUND, result.freeRounds);
                break;
            default:
                // Written back so that the result names what was paid, even when the slot held an
                // unknown type.
                result.rewardType = ERewardType::COIN;
                GrantReward(EReward::COIN, result.coins);
                break;
        }
    }
    result.granted = true;
    return result;
}

bool GameManager::CanStartDailyMissionLevel(int a_nMissionType, std::string* why) const {
    // Returns false in every case, so a refusal can be reported and returned in one statement; why
    // may be null.
    const auto say = [why](std::string text) {
        if (why != nullptr) {
            *why = std::move(text);
        }
        return false;
    };
    if (a_nMissionType < 1 || a_nMissionType > 4) {
        return say("there is no daily-mission level of type " + std::to_string(a_nMissionType));
    }
    if (dailyMissionCount <= 0 || todayMission < 1) {
        return say("this build has no daily-mission levels");
    }
    const std::string folder =
        CSVReader::levelFolder + "/" +
        std::string(CSVReader::DailyMissionFolder(a_nMissionType)).substr(0, std::string::npos);
    const engine::Resources resources(CSVReader::resourcesFolder);
    std::string dir = folder;
    // The folder may end in a slash, which is cut so that the path has just one before the file
    // name.
    if (!dir.empty() && dir.back() == '/') {
        dir.pop_back();
    }
    // Checks for the file without reading it; for todayMission 7 it looks for LevelData_7.
    if (!resources.Exists(dir, "LevelData_" + std::to_string(todayMission))) {
        return say(dir + "/LevelData_" + std::to_string(todayMission) + ".csv is missing");
    }
    return true;
}

}  // namespace orbalune
