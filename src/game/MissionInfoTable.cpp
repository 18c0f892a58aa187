/*
 * Turns the CSV text of the daily missions into records whose index is the mission id, and answers
 * lookups by that id. Load reads the file and hands its text to Parse, which finds the columns by
 * the header line, converts and checks each later line, and appends one record whether or not the
 * row is usable. Each read replaces the records and messages of the one before. Faults go through
 * Problem, so the log and the kept list hold the same messages.
 */
#include "game/MissionInfoTable.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/InputFile.h"

namespace orbalune {

namespace {

// Parse relies on this order: names 0 to 4 are read into its integers and 5 and 6 into its rates,
// and both are then used by number. A moved name would fill the wrong field without any message.
constexpr std::array<std::string_view, 7> kColumns = {
    "m_nTarget",        "m_nNumTargets",  "m_eDailyMission", "m_nNumItems",
    "m_nNumFreeRounds", "m_fMinCoinRate", "m_fMaxCoinRate"};
// The first five must be there; the coin rates change nothing and may be left out.
constexpr std::size_t kRequiredColumns = 5;
// A value is quoted in a message up to this many bytes.
constexpr std::size_t kQuoteBytes = 32;

// Strips quotes along with blanks, from the ends only, and a trailing \r so that Windows line ends
// do not stick to the last field. The result is a view into the caller's text, not a copy.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"')) {
        s.remove_prefix(1);
    }
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '"' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s.substr(0, kQuoteBytes)) + (s.size() > kQuoteBytes ? "...\"" : "\"");
}

// from_chars stops at the first character it cannot use, so the end is compared as well: "12a" and
// "3.0" are refused, not cut to 12 and 3. A value too large for int comes back as an error.
std::optional<int> ToInt(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ToFloat(std::string_view s) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also accepts "inf" and "nan", so the finite test is separate.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Empty fields are kept so that positions still match the header: "5,,7" gives three fields and
// "5," gives two. Every comma splits, even between quotes. The views point into the line, which
// must outlive them.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = line.find(',', from);
        fields.push_back(Trim(line.substr(
            from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
        if (comma == std::string_view::npos) {
            return fields;
        }
        from = comma + 1;
    }
}

// The remainder test refuses numbers that lie between two kinds, such as 1500. Parse calls this
// before it casts the number to the enum.
bool IsMissionKind(int value) {
    return value >= static_cast<int>(EDailyMission::BUBBLE_POP) &&
           value <= static_cast<int>(EDailyMission::CONTINOUS_CLEAR_LEVEL) && value % 1000 == 0;
}

// Why the record cannot be handed out; empty when it can.
std::string Refusal(const STDailyMissionInfo& info) {
    const int target = info.m_nTarget;
    switch (info.m_eDailyMission) {
        case EDailyMission::BUBBLE_POP:
        case EDailyMission::BUBBLE_DROP:
            if (target < 0 || target >= GlobalDefine::colorCount) {
                return "the target colour " + std::to_string(target) + " is not 0 to 5";
            }
            break;
        case EDailyMission::ITEM_USE:
            // Only bombs and lasers are counted.
            if (target != 0 && target != 3) {
                return "the target booster " + std::to_string(target) +
                       " is never counted (0 bomb or 3 laser)";
            }
            break;
        // The target of the other kinds is not checked.
        default:
            break;
    }
    if (info.m_nNumTargets < 1 || info.m_nNumTargets > MissionInfoTable::kMaxNumTargets) {
        return "the needed count " + std::to_string(info.m_nNumTargets) + " is not 1 to " +
               std::to_string(MissionInfoTable::kMaxNumTargets);
    }
    const STDailyMissionRewardInfo& r = info.m_stRewardInfo;
    if (r.m_nNumItems < 0 || r.m_nNumItems > MissionInfoTable::kMaxRewardCount ||
        r.m_nNumFreeRounds < 0 || r.m_nNumFreeRounds > MissionInfoTable::kMaxRewardCount) {
        return "a reward count is not 0 to " + std::to_string(MissionInfoTable::kMaxRewardCount);
    }
    return {};
}

}  // namespace

// The message is logged before it is moved into the list, since a moved-from string can no longer
// be relied on.
void MissionInfoTable::Problem(std::string message) {
    ORB_WARN(message);
    problems_.push_back(std::move(message));
}

void MissionInfoTable::Load(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / (std::string(MISSION_INFO_TABLE_PATH) + ".csv");
    std::string text;
    std::string error;
    if (!engine::ReadInputFile(file, text, error, kMaxBytes)) {
        // Parse is not reached on this path, so its resets are done here; otherwise a failed
        // second read would leave the old missions in place. They come before Problem, which would
        // lose its message to a later clear. loaded_ therefore means that a read was tried, not
        // that it succeeded.
        infos_.clear();
        problems_.clear();
        loaded_ = true;
        Problem(file.string() + ": " + error + "; no daily missions are offered");
        return;
    }
    Parse(text, file.string());
}

void MissionInfoTable::Parse(std::string_view text, std::string_view file) {
    infos_.clear();
    problems_.clear();
    loaded_ = true;
    // Drops a UTF-8 byte order mark, which Trim would leave on the first column name, and that
    // name would then not be found.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::string name(file);
    // Field position of each column in the header, empty when it is absent. A header starting
    // "m_nNumTargets,m_nTarget" gives at[0] = 1 and at[1] = 0.
    std::array<std::optional<std::size_t>, kColumns.size()> at{};
    bool header = true;
    std::size_t lineNumber = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(from, end - from));
        from = end + 1;
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string_view> fields = SplitFields(line);
        const std::string where = name + " line " + std::to_string(lineNumber);
        if (header) {
            header = false;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                for (std::size_t c = 0; c < kColumns.size(); ++c) {
                    // The first of two equal names wins, and unknown columns are ignored.
                    if (fields[f] == kColumns[c] && !at[c]) {
                        at[c] = f;
                    }
                }
            }
            for (std::size_t c = 0; c < kRequiredColumns; ++c) {
                if (!at[c]) {
                    Problem(where + ": the header has no column " + std::string(kColumns[c]) +
                            "; no daily missions are offered");
                    return;
                }
            }
            continue;
        }
        if (infos_.size() >= kMaxRows) {
            Problem(where + ": the table holds more than " + std::to_string(kMaxRows) +
                    " missions; the rest are left out");
            return;
        }
        STDailyMissionInfo info;
        std::string why;
        std::array<int, kRequiredColumns> ints{};
        // Stops at the first fault, so a refused row gives one message. The header check has made
        // sure that at[c] is set for these columns; only a row that is too short needs a test.
        for (std::size_t c = 0; c < kRequiredColumns && why.empty(); ++c) {
            if (*at[c] >= fields.size()) {
                why = "no value for " + std::string(kColumns[c]);
            } else if (const std::optional<int> v = ToInt(fields[*at[c]])) {
                ints[c] = *v;
            } else {
                why = std::string(kColumns[c]) + " " + Quote(fields[*at[c]]) +
                      " is not a whole number in range";
            }
        }
        std::array<float, 2> rates{};
        for (std::size_t c = kRequiredColumns; c < kColumns.size() && why.empty(); ++c) {
            // A rate stays 0 when its column is absent or the row ends before it. A field that is
            // there but empty is not a number and refuses the row.
            if (!at[c] || *at[c] >= fields.size()) {
                continue;
            }
            if (const std::optional<float> v = ToFloat(fields[*at[c]])) {
                rates[c - kRequiredColumns] = *v;
            } else {
                why = std::string(kColumns[c]) + " " + Quote(fields[*at[c]]) + " is not a number";
            }
        }
        if (why.empty() && !IsMissionKind(ints[2])) {
            why = "the kind " + std::to_string(ints[2]) + " is not a daily mission (1000 to 8000)";
        }
        if (why.empty()) {
            info.m_nTarget = ints[0];
            info.m_nNumTargets = ints[1];
            info.m_eDailyMission = static_cast<EDailyMission>(ints[2]);
            info.m_stRewardInfo = {ints[3], ints[4], rates[0], rates[1]};
            why = Refusal(info);
        }
        if (why.empty()) {
            info.playable = true;
        } else {
            // Kept in its place, so the missions after it keep their ids.
            info = STDailyMissionInfo{};
            std::string message = where;
            // The record is not appended yet, so the current size is this row's id.
            message += " (mission " + std::to_string(infos_.size()) + "): ";
            message += why;
            message += "; this mission is never offered";
            Problem(std::move(message));
        }
        infos_.push_back(info);
    }
    // Still set only when no line had any content; a header without rows gives no message.
    if (header) {
        Problem(name + ": the table is empty; no daily missions are offered");
    }
}

// True means that the id is in the table, not that the mission can be offered: a refused row gives
// true and a zero record with playable false. `info` is overwritten in both cases.
bool MissionInfoTable::TryGetDailyMissionInfo(int a_nID, STDailyMissionInfo& info) const {
    if (a_nID < 0 || a_nID >= Count()) {
        info = STDailyMissionInfo{};
        return false;
    }
    info = infos_[static_cast<std::size_t>(a_nID)];
    return true;
}

// An id outside the table and a refused row look the same here, both a zero record with playable
// false.
STDailyMissionInfo MissionInfoTable::GetDailyMissionInfo(int a_nID) const {
    STDailyMissionInfo info;
    TryGetDailyMissionInfo(a_nID, info);
    return info;
}

bool MissionInfoTable::IsPlayable(int a_nID) const {
    return a_nID >= 0 && a_nID < Count() && infos_[static_cast<std::size_t>(a_nID)].playable;
}

}  // namespace orbalune
