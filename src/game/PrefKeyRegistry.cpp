/*
 * Holds a table of the preference keys, finds the entry a full key name belongs to, and turns text
 * into a value of a given type. The table takes names and types from the constants of PrefKeys.h;
 * defaults are not carried over. Find compares single keys whole and families by prefix and
 * number, and the type in the entry it returns is what Parse needs to read a value for that key.
 * Nothing here touches a store or keeps state between calls.
 */
#include "game/PrefKeyRegistry.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "game/PrefKeys.h"

namespace orbalune::PrefKeyRegistry {

namespace {

using engine::PrefType;
namespace K = PrefKeys;

// Last number of the families that start at 1.
constexpr long long kLevels = 100000;

// The type comes from the key's own ValueType, so a key that changes type in PrefKeys.h needs no
// edit here.
template <typename Key>
constexpr PrefKeyInfo One(const Key& key) {
    return {key.name, engine::PrefTraits<typename Key::ValueType>::kType};
}
// Both ends of the range belong to the family.
template <typename Family>
constexpr PrefKeyInfo Many(const Family& family, long long first, long long last) {
    return {family.prefix, engine::PrefTraits<typename Family::ValueType>::kType, true, first,
            last};
}

// A key added to PrefKeys.h must be added here by hand, or Find returns null for it.
// kCoinAnalytics has no entry because it shares the name "COIN" with kCoin.
const std::array kKeys{
    One(K::kAbTestGroup),
    Many(K::Achievement, 0, 999),
    One(K::kAgreementEu),
    One(K::kAgreementKo),
    One(K::kBlindOn),
    One(K::kBoostBomb),
    One(K::kBoostLaser),
    One(K::kClearCount),
    One(K::kClearLevel),
    Many(K::ClearStarCount, 1, kLevels),
    One(K::kCoin),
    One(K::kClearDailyMissionCount),
    One(K::kDailyBonusTimeCount),
    One(K::kDailyCount),
    One(K::kDailyMissionTicks),
    Many(K::DailyMission, 0, 9999),
    One(K::kDailyMissionTime),
    One(K::kFirstInstallDate),
    One(K::kFirstStart),
    One(K::kFirstStartTime),
    One(K::kFortuneWheelTimeCount),
    One(K::kFreeCoin),
    One(K::kFreeCoinDay),
    One(K::kFreeCoinTimeCount),
    One(K::kIsClearNormalMission),
    One(K::kIsClearHardMission),
    One(K::kIsClearVeryHardMission),
    One(K::kIsClearSuperHardMission),
    One(K::kIsFirstStart),
    One(K::kIsSetLanguage),
    One(K::kIsAgreeTracking),
    One(K::kIsEnableShowConsentView),
    Many(K::IsGetLuckyWheel, 1, kLevels),
    Many(K::IsGetRewardBox, 1, kLevels),
    One(K::kLanguage),
    One(K::kLevel2Tutorial),
    One(K::kLeftFreeRoundTimes),
    Many(K::LocalGamesUnlocked, 0, 92),
    One(K::kLocalGamesBestStar),
    One(K::kLocalGamesBestIq),
    One(K::kMissionLevel),
    One(K::kMusicOn),
    One(K::kNotificationOn),
    Many(K::NotificationDue, K::kNotificationIdFirst, K::kNotificationIdLast),
    Many(K::NotificationTitle, K::kNotificationIdFirst, K::kNotificationIdLast),
    Many(K::NotificationText, K::kNotificationIdFirst, K::kNotificationIdLast),
    One(K::kPlayCount),
    One(K::kPlayTime),
    One(K::kRateUs),
    One(K::kSessionTime),
    One(K::kSoundOn),
    Many(K::SpecialBubbleItemCount, 0, 3),
    Many(K::SpecialBubbleTutorial, 0, 3),
    One(K::kSaleTimeCount),
    One(K::kTotalDrop),
    One(K::kTotalPop),
    One(K::kTotalScore),
    One(K::kTotalStar),
    One(K::kTutorialBomb),
    One(K::kTutorialRainbow),
    One(K::kTutorialLightning),
    One(K::kTutorialLaser),
    Many(K::Tutorial0, 0, 9),
    Many(K::Tutorial1, 0, 39),
    One(K::kTargetAttackTutorial),
    One(K::kVibrationOn),
    Many(K::PlayableDailyMission, 0, 2),
    Many(K::PlayableDailyMissionReward, 0, 2),
    One(K::kSysString),
};

// Plain decimal, no sign, no leading zero.
std::optional<long long> Number(std::string_view digits) {
    // Refusing leading zeros gives "7" but not "07", while "0" alone passes.
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end test refuses digits followed by other text, such as "7x"; a number too large for
    // long long arrives as an error.
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// The span views a table that lives as long as the program, as do the pointers Find returns.
std::span<const PrefKeyInfo> All() {
    return kKeys;
}

const PrefKeyInfo* Find(std::string_view key) {
    for (const PrefKeyInfo& info : kKeys) {
        if (!info.family) {
            if (info.name == key) {
                return &info;
            }
            continue;
        }
        // The longer size demands at least one character after the prefix. "CLEAR_STAR_COUNT_7"
        // leaves "7", which lies in 1 to 100000 and matches; "CLEAR_STAR_COUNT_0" is out of range,
        // so the search goes on and ends in null.
        if (key.size() > info.name.size() && key.starts_with(info.name)) {
            const auto n = Number(key.substr(info.name.size()));
            if (n && *n >= info.first && *n <= info.last) {
                return &info;
            }
        }
    }
    return nullptr;
}

// The whole text must be used up, so "5 " is not an int. `why` is written only on failure and
// names what was expected, not what was found.
std::optional<engine::PrefValue> Parse(PrefType type, std::string_view text, std::string& why) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    switch (type) {
        case PrefType::Int: {
            std::int32_t v = 0;
            // The 32-bit variable sets the range: 2147483648 does not fit and is refused.
            const auto [p, ec] = std::from_chars(begin, end, v);
            if (ec == std::errc() && p == end) {
                return v;
            }
            why = "an int from -2147483648 to 2147483647";
            return std::nullopt;
        }
        case PrefType::Long: {
            std::int64_t v = 0;
            const auto [p, ec] = std::from_chars(begin, end, v);
            if (ec == std::errc() && p == end) {
                return v;
            }
            why = "a long (a whole number of 64 bits)";
            return std::nullopt;
        }
        case PrefType::Float: {
            float v = 0.0F;
            const auto [p, ec] = std::from_chars(begin, end, v);
            // "inf" and "nan" get through from_chars and are stopped by the finite test.
            if (ec == std::errc() && p == end && std::isfinite(v)) {
                return v;
            }
            why = "a finite float";
            return std::nullopt;
        }
        // Any text is accepted, the empty one included.
        case PrefType::String:
            return std::string(text);
        case PrefType::Flag:
            // The match is exact, so "TRUE" is refused.
            if (text == "true" || text == "1") {
                return true;
            }
            if (text == "false" || text == "0") {
                return false;
            }
            why = "a flag: true, false, 1 or 0";
            return std::nullopt;
    }
    // Reached only for a type that no case names; `why` is then left as it was.
    return std::nullopt;
}

}  // namespace orbalune::PrefKeyRegistry
