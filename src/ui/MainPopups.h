#pragma once

#include <array>
#include <string_view>

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

class UIManager;

// Rows of the string table the main screen's popups show.
namespace StringRow {
inline constexpr int kSettings = 2;
inline constexpr int kClose = 6;
inline constexpr int kQuit = 13;
inline constexpr int kSound = 26;
inline constexpr int kMusic = 27;
inline constexpr int kVibration = 28;
inline constexpr int kNotifications = 29;
inline constexpr int kLanguage = 30;
inline constexpr int kRateUs = 33;
inline constexpr int kContactUs = 34;
inline constexpr int kReallyQuit = 71;
inline constexpr int kPrivacyPolicy = 76;
inline constexpr int kTermsOfService = 77;
inline constexpr int kVersion = 83;
inline constexpr int kNo = 174;
inline constexpr int kAchievements = 188;
inline constexpr int kComingSoon = 215;
inline constexpr int kColourBlindMode = 216;
inline constexpr int kMoreLevelsSoon = 217;
// The achievements window: the count earned and, by measure, what earns one ("{0}": the
// threshold).
inline constexpr int kAchievementsEarned = 362;
inline constexpr int kAchievementLevel = 363;
inline constexpr int kAchievementLevelScore = 364;
inline constexpr int kAchievementTotalScore = 365;
inline constexpr int kAchievementShotDrops = 366;
inline constexpr int kAchievementTotalDrops = 367;
inline constexpr int kAchievementShotPops = 368;
inline constexpr int kAchievementTotalPops = 369;
inline constexpr int kAchievementCombo = 370;
inline constexpr int kAchievementDropRun = 371;
inline constexpr int kAchievementClearCount = 372;
inline constexpr int kAchievementBombUses = 373;
inline constexpr int kAchievementLaserUses = 374;
inline constexpr int kAchievementTotalStars = 375;
}  // namespace StringRow

// Each language's own name in its own script, by language number: what its button shows
// whatever language is selected, so a player lost in a foreign script still finds their own.
inline constexpr std::array<std::string_view, 18> kLanguageOwnNames = {
    "한국어",  "English",          "繁體中文",      "日本語",    "Italiano",   "简体中文",
    "Deutsch", "Русский",          "Bahasa Melayu", "Português", "ไทย",        "العربية",
    "Español", "Bahasa Indonesia", "Türkçe",        "Français",  "Tiếng Việt", "हिन्दी",
};

// The main screen's popups, one builder each (a file per window): "setting", "language" and
// "quit". Each adds its window to the UIManager under its name, on the main screen's canvas so
// it stands over the level map.
void BuildMainPopups(UIManager& ui, engine::Node& parent);

void BuildSettingWindow(UIManager& ui, engine::Node& parent);
void BuildLanguageWindow(UIManager& ui, engine::Node& parent);
void BuildQuitWindow(UIManager& ui, engine::Node& parent);
void BuildRateWindow(UIManager& ui, engine::Node& parent);
void BuildOpinionWindow(UIManager& ui, engine::Node& parent);
void BuildAchievementWindow(UIManager& ui, engine::Node& parent);

// Shrinks a window's panel to the screen's height when the screen is shorter than the panel
// (tablets), keeping a margin for the title ribbon.
void FitPanelToScreen(engine::Node& panel, float panelHeight);

// The window names the builders use, in building order (the back key presses the last shown).
inline constexpr std::array<std::string_view, 6> kMainPopupNames = {
    "setting", "language", "quit", "rate", "opinion", "achievement"};

}  // namespace orbalune
