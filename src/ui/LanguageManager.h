#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/CodeManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "level/LevelRow.h"

namespace orbalune {

namespace engine {
class IDevice;
class Node;
class PreferenceStore;
}  // namespace engine

// Rows of the string table that code reads by number (the fixed screen texts are bound by slot
// or by LocalizingText instead).
namespace StringRow {
inline constexpr int kOk = 3;
inline constexpr int kLevel = 5;
inline constexpr int kDailyBonusReady = 15;
inline constexpr int kWheelReady = 21;
inline constexpr int kScore = 36;
inline constexpr int kFreeCoinReady = 49;
inline constexpr int kDataError = 81;
inline constexpr int kDailyMissionLevel = 95;
inline constexpr int kFreeCoinOffer = 185;  // "{0}": the coins given
inline constexpr int kDailyMissionFirst = 196;
inline constexpr int kDailyMissionLast = 214;
inline constexpr int kNotEnoughCoins = 41;
inline constexpr int kLevelLocked = 98;
inline constexpr int kClearPreviousLevel = 99;
inline constexpr int kCombo = 324;        // "{0}": the combo count
inline constexpr int kCoinSources = 325;  // where free coins are found
}  // namespace StringRow

// Loads the string table, selects a language column and keeps it as the list of strings the
// rest of the game reads by row number. Fills the screens' fixed text slots, switches them to
// the Thai face for Thai, marks the selected language button and tells listeners (each
// LocalizingText) when the texts changed. The chosen language is kept in the preference store
// and restored at the next start; a first start follows the device's locale.
class LanguageManager : public engine::Component {
public:
    ORB_LOG_CLASS(LanguageManager);

    static constexpr int kLanguageCount = 18;
    static constexpr int kKorean = 0;
    static constexpr int kEnglish = 1;
    static constexpr int kThai = 10;
    // The column names of the table, by language number.
    static constexpr std::array<std::string_view, kLanguageCount> oLanguages = {
        "한국어",   "영어",         "중국어(번체)", "일본어",     "이탈리아어", "중국어(간체)",
        "독일어",   "러시아어",     "말레이어",     "포르투갈어", "태국어",     "아랍어",
        "스페인어", "인도네시아어", "터키어",       "프랑스어",   "베트남어",   "힌디어",
    };
    // The same languages in English, for log lines.
    static constexpr std::array<std::string_view, kLanguageCount> kEnglishNames = {
        "Korean",     "English",    "Chinese (traditional)",
        "Japanese",   "Italian",    "Chinese (simplified)",
        "German",     "Russian",    "Malay",
        "Portuguese", "Thai",       "Arabic",
        "Spanish",    "Indonesian", "Turkish",
        "French",     "Vietnamese", "Hindi",
    };
    // The column giving each row's number (checked against the row's place).
    static constexpr std::string_view kIndexColumn = "INDEX";
    static constexpr std::string_view kTableName = "StringData";
    // Row numbers above this are refused: a stray number must not grow the table without end.
    static constexpr int kMaxRow = 9999;

    // --- collaborators ---
    engine::PreferenceStore* preferenceStore = nullptr;
    const engine::IDevice* device = nullptr;  // the first start's language; English without one

    // --- scene settings ---
    // Fixed texts of the screens: slot i shows string i; a slot may be empty (nullptr).
    std::vector<engine::Node*> gameText;
    // One mark per language button; the selected language's mark is hidden.
    std::vector<engine::Node*> languageMask;
    // The face plain texts switch to for Thai (a font role).
    std::string m_oThaiFont = "thai";

    // --- state ---
    bool languageReady = false;
    std::string language;     // the selected column name
    int languageNumber = -1;  // its number, -1 before the first LanguageSet
    std::vector<std::string> gameString;
    std::vector<LevelRow> data;
    // Each slot's own font role as first found; empty for an empty slot.
    std::vector<std::string> m_oOriginFontList;

    // Fires after every LanguageSet with the language number.
    engine::Signal<int> onLanguageSet;

    // Reads the table, records the slots' fonts and selects the stored language (or, on a first
    // start, the device's).
    void Initialize();
    // Selects a language (0 to 17; anything else is English).
    void LanguageSet(int num);
    // Takes rows read elsewhere as the table (Initialize reads the file), checking them as the
    // file's are; the selected language is not refreshed.
    void UseTable(std::vector<LevelRow> rows);

    // String n of the selected language; empty, with a warning, past the end of the table.
    [[nodiscard]] const std::string& GetString(int row) const;
    [[nodiscard]] bool IsThai() const { return languageNumber == kThai; }

    // The language a locale tag asks for ("ko-KR", "zh_TW", "pt-BR", "en_US.UTF-8"); English
    // for anything the game does not offer.
    [[nodiscard]] static int LanguageFromLocale(std::string_view locale);
    // The English text of the rows the game needs to say that its texts could not be read.
    [[nodiscard]] static std::string_view BuiltInText(int row);
    // The pattern with every "{0}" replaced by the value.
    [[nodiscard]] static std::string Fill(std::string_view pattern, std::string_view value);

private:
    // Checks the table and lays its rows out by number: table_[n] is string n's row.
    void IndexRows();
    // The text of row n in language `num`, falling back to English and then to the built-in text;
    // each fallback is logged once per cell.
    [[nodiscard]] std::string CellText(int row, int num);

    std::vector<const LevelRow*> table_;
    std::array<bool, kLanguageCount> columnPresent_{};
    std::set<std::pair<int, int>> reportedCells_;  // (row, language) fallbacks already logged
};

}  // namespace orbalune
