#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/store/PrefKey.h"

// Every key the game keeps in the preference store, with its type and the default of its reads.
// The names are those of installed games, so they must never change. Numbered keys carry the
// number in plain decimal: ClearStarCount(7) is "CLEAR_STAR_COUNT_7".
namespace orbalune::PrefKeys {

using engine::FlagKey;
using engine::FlagKeyFamily;
using engine::IntKey;
using engine::IntKeyFamily;
using engine::LongKey;
using engine::LongKeyFamily;
using engine::StringKey;
using engine::StringKeyFamily;

// Settings toggles are stored as integers: 1 on, 0 off, absent on, except the colour-blind
// marks, which a player asks for (absent off).
[[nodiscard]] constexpr bool IsToggleOn(std::int32_t stored) {
    return stored == 1;
}
inline constexpr std::int32_t kToggleOn = 1;
inline constexpr std::int32_t kToggleOff = 0;

inline constexpr StringKey kAbTestGroup{"AB_TEST_GROUP", "a"};
inline constexpr FlagKeyFamily Achievement{"ACHIEVEMENT_", false};
inline constexpr FlagKey kAgreementEu{"AGREEMENT_EU", false};
inline constexpr FlagKey kAgreementKo{"AGREEMENT_KO", false};
inline constexpr IntKey kBlindOn{"BLIND_ON", kToggleOff};
inline constexpr IntKey kBoostBomb{"BOOST_BOMB", 0};
inline constexpr IntKey kBoostLaser{"BOOST_LASER", 0};
inline constexpr IntKey kClearCount{"CLEAR_COUNT", 0};
inline constexpr IntKey kClearLevel{"CLEAR_LEVEL", 0};
inline constexpr IntKeyFamily ClearStarCount{"CLEAR_STAR_COUNT_", 0};
// The game starts a player on 3 coins; the analytics reports read an absent balance as 0.
inline constexpr IntKey kCoin{"COIN", 3};
inline constexpr IntKey kCoinAnalytics{"COIN", 0};
inline constexpr IntKey kClearDailyMissionCount{"ClearDailyMissionCount", 0};
inline constexpr IntKey kDailyBonusTimeCount{"DAILY_BONUS_TIME_COUNT", 0};
inline constexpr IntKey kDailyCount{"DAILY_COUNT", 0};
// Local time of the last daily reset, in 100-nanosecond ticks since 1 January of year 1.
inline constexpr LongKey kDailyMissionTicks{"DAILY_MISSION_TICKS", 0};
inline constexpr IntKeyFamily DailyMission{"DailyMission_", 0};
inline constexpr IntKey kDailyMissionTime{"DailyMissionTime", 0};
inline constexpr StringKey kFirstInstallDate{"FIRST_INSTALL_DATE", "-1"};
inline constexpr FlagKey kFirstStart{"FIRST_START", true};
inline constexpr StringKey kFirstStartTime{"FIRST_START_TIME", ""};
inline constexpr IntKey kFortuneWheelTimeCount{"FORTUNE_WHEEL_TIME_COUNT", 0};
inline constexpr IntKey kFreeCoin{"FREE_COIN", 0};
inline constexpr IntKey kFreeCoinDay{"FREE_COIN_DAY", 0};
inline constexpr IntKey kFreeCoinTimeCount{"FreeCoinTimeCount", 0};
inline constexpr FlagKey kIsClearNormalMission{"IS_CLEAR_NORMAL_MISSION", false};
inline constexpr FlagKey kIsClearHardMission{"IS_CLEAR_HARD_MISSION", false};
inline constexpr FlagKey kIsClearVeryHardMission{"IS_CLEAR_VERY_HARD_MISSION", false};
inline constexpr FlagKey kIsClearSuperHardMission{"IS_CLEAR_SUPER_HARD_MISSION", false};
// Indexed by daily-mission level type - 1 (types 1 to 4).
inline constexpr std::array<FlagKey, 4> kIsClearMission{
    kIsClearNormalMission, kIsClearHardMission, kIsClearVeryHardMission, kIsClearSuperHardMission};
inline constexpr FlagKey kIsFirstStart{"IS_FIRST_START", true};
inline constexpr FlagKey kIsSetLanguage{"IS_SET_LANGUAGE", false};
// Written only; nothing reads it back, so the default is the plain one.
inline constexpr FlagKey kIsAgreeTracking{"IsAgreeTracking", false};
inline constexpr FlagKey kIsEnableShowConsentView{"IsEnableShowConsentView", true};
inline constexpr FlagKeyFamily IsGetLuckyWheel{"IsGetLuckyWheel_", false};
inline constexpr FlagKeyFamily IsGetRewardBox{"IsGetRewardBox_", false};
// Read back at start only when IS_SET_LANGUAGE is set, so the plain default never shows.
inline constexpr IntKey kLanguage{"LANGUAGE", 0};
// Written only; the plain default.
inline constexpr FlagKey kLevel2Tutorial{"LEVEL_2_TUTORIAL", false};
// Written only (always 0); the plain default.
inline constexpr IntKey kLeftFreeRoundTimes{"LeftFreeRoundTimes", 0};
// The desktop's local games service: the achievements it holds as unlocked, by number, and the
// best score sent to each of its two leaderboards.
inline constexpr FlagKeyFamily LocalGamesUnlocked{"LOCAL_GAMES_UNLOCKED_", false};
inline constexpr IntKey kLocalGamesBestStar{"LOCAL_GAMES_BEST_STAR", 0};
inline constexpr IntKey kLocalGamesBestIq{"LOCAL_GAMES_BEST_IQ", 0};
inline constexpr IntKey kMissionLevel{"MISSION_LEVEL", 1};
inline constexpr IntKey kMusicOn{"MUSIC_ON", kToggleOn};
inline constexpr IntKey kNotificationOn{"NOTIFICATION_ON", kToggleOn};
// The local notifications pending, by id: when each is due (UTC, 100-ns ticks since 1 January
// of year 1; 0 none), its title and its text.
inline constexpr LongKeyFamily NotificationDue{"NOTIFICATION_DUE_", 0};
inline constexpr StringKeyFamily NotificationTitle{"NOTIFICATION_TITLE_", ""};
inline constexpr StringKeyFamily NotificationText{"NOTIFICATION_TEXT_", ""};
// Ids a notification may have.
inline constexpr int kNotificationIdFirst = 0;
inline constexpr int kNotificationIdLast = 99;
inline constexpr IntKey kPlayCount{"PLAY_COUNT", 0};
inline constexpr IntKey kPlayTime{"PLAY_TIME", 0};
// Written only; the plain default.
inline constexpr FlagKey kRateUs{"RATE_US", false};
inline constexpr IntKey kSessionTime{"SESSION_TIME", 0};
inline constexpr IntKey kSoundOn{"SOUND_ON", kToggleOn};
// Booster stocks, numbered 0 bomb, 1 rainbow, 2 lightning, 3 laser.
inline constexpr IntKeyFamily SpecialBubbleItemCount{"SPECIAL_BUBBLE_ITEMCOUNT_", 1};
inline constexpr IntKeyFamily SpecialBubbleTutorial{"SPECIAL_BUBBLE_TUTORIAL_", 0};
inline constexpr IntKey kSaleTimeCount{"SaleTimeCount", 0};
inline constexpr IntKey kTotalDrop{"TOTAL_DROP", 0};
inline constexpr IntKey kTotalPop{"TOTAL_POP", 0};
inline constexpr IntKey kTotalScore{"TOTAL_SCORE", 0};
inline constexpr IntKey kTotalStar{"TOTAL_STAR", 0};
inline constexpr FlagKey kTutorialBomb{"TUTORIAL_BOMB", false};
inline constexpr FlagKey kTutorialRainbow{"TUTORIAL_RAINBOW", false};
inline constexpr FlagKey kTutorialLightning{"TUTORIAL_LIGHTNING", false};
inline constexpr FlagKey kTutorialLaser{"TUTORIAL_LASER", false};
// Indexed by booster number.
inline constexpr std::array<FlagKey, 4> kTutorialBooster{kTutorialBomb, kTutorialRainbow,
                                                         kTutorialLightning, kTutorialLaser};
// Tutorial of base special n ("TUTORIAL_0_") and of overlay special n ("TUTORIAL_1_").
inline constexpr FlagKeyFamily Tutorial0{"TUTORIAL_0_", false};
inline constexpr FlagKeyFamily Tutorial1{"TUTORIAL_1_", false};
// The same keys from the pair the tutorial window keeps: "TUTORIAL_" special "_" tutorial.
[[nodiscard]] inline engine::NumberedPrefKey<bool> Tutorial(int specialNum, int tutorialNum) {
    return {"TUTORIAL_" + std::to_string(specialNum) + "_" + std::to_string(tutorialNum), false};
}
inline constexpr FlagKey kTargetAttackTutorial{"TargetAttackTutorial", false};
inline constexpr IntKey kVibrationOn{"VIBRATION_ON", kToggleOn};
// Daily-mission slots 0 to 2: the mission id and its reward type; -1 means none.
inline constexpr IntKeyFamily PlayableDailyMission{"PlayableDailyMission_", -1};
inline constexpr IntKeyFamily PlayableDailyMissionReward{"PlayableDailyMissionReward_", -1};
// A 64-bit date stamp as decimal text: kind in the top two bits (2 = local), 100-ns ticks below.
// The default stands for 24 November 2016, 15:51:15.
inline constexpr StringKey kSysString{"sysString", "-8587216042098720441"};

}  // namespace orbalune::PrefKeys
