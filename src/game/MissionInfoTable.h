#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"
#include "game/GlobalDefine.h"

namespace orbalune {

// What a completed daily mission pays: boosters for an item reward, free rounds for a free-round
// reward. The coin-rate range is kept as the table gives it; the coin reward does not use it.
struct STDailyMissionRewardInfo {
    int m_nNumItems = 0;
    int m_nNumFreeRounds = 0;
    float m_fMinCoinRate = 0.0f;
    float m_fMaxCoinRate = 0.0f;
};

// One row of the daily-mission table: what counts (a colour for pops and drops, a booster for
// item use), how much is needed, the kind, the reward.
struct STDailyMissionInfo {
    int m_nTarget = 0;
    int m_nNumTargets = 0;
    EDailyMission m_eDailyMission = static_cast<EDailyMission>(0);
    STDailyMissionRewardInfo m_stRewardInfo;
    // False for a row the reader refused: it keeps its place (ids are row numbers) but is
    // never handed out.
    bool playable = false;
};

// The daily-mission table ("Scriptables/MissionInfoTable"): read once, kept for the run. A
// mission's id is its row number from 0. A row that cannot be used is logged with the file
// and its line and kept as an unplayable entry, so the ids of the rows after it do not move.
class MissionInfoTable {
public:
    ORB_LOG_CLASS(MissionInfoTable);

    static constexpr std::string_view MISSION_INFO_TABLE_PATH = "Scriptables/MissionInfoTable";
    // A table is a few dozen rows; more than this is not a table the game can offer.
    static constexpr std::size_t kMaxRows = 1000;
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{1} << 20U;
    static constexpr int kMaxNumTargets = 1000000;
    static constexpr int kMaxRewardCount = 99;

    // Reads the table under a data folder; an unreadable file leaves it empty (logged).
    void Load(const std::filesystem::path& dataFolder);
    // Parses a table's text; `file` names it in the messages.
    void Parse(std::string_view text, std::string_view file);
    [[nodiscard]] bool loaded() const { return loaded_; }

    [[nodiscard]] int Count() const { return static_cast<int>(infos_.size()); }
    // The record of an id, or an all-zero record (and false) for an id outside the table.
    bool TryGetDailyMissionInfo(int a_nID, STDailyMissionInfo& info) const;
    [[nodiscard]] STDailyMissionInfo GetDailyMissionInfo(int a_nID) const;
    [[nodiscard]] bool IsPlayable(int a_nID) const;
    // The messages of the last read, one per refused row or file problem.
    [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }

private:
    void Problem(std::string message);

    std::vector<STDailyMissionInfo> infos_;
    std::vector<std::string> problems_;
    bool loaded_ = false;
};

}  // namespace orbalune
