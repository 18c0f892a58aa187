/*
 * Turns the string table into one list of texts for the language in use and puts them into the
 * scene. Initialize loads the table, notes the fonts and picks a language; IndexRows files the
 * rows by number; LanguageSet fills the list through CellText, which falls back to English and
 * then the built-in texts, and GetString reads from that list. The index points into the stored
 * rows, so the two have to be replaced together, as UseTable does.
 */
#include "ui/LanguageManager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/scene/Node.h"
#include "engine/services/IDevice.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"

namespace orbalune {

namespace {

// Enough to tell the player something is wrong when the table cannot be read at all.
struct BuiltIn {
    int row;
    std::string_view text;
};
// The entry with the highest row must stay last: without a table, LanguageSet takes the length of
// its list from it.
constexpr std::array<BuiltIn, 9> kBuiltIn = {{
    {StringRow::kOk, "OK"},
    {StringRow::kLevel, "Level"},
    {StringRow::kDailyBonusReady, "Collect!"},
    {StringRow::kWheelReady, "Spin now!"},
    {StringRow::kScore, "Score"},
    {StringRow::kFreeCoinReady, "Free!"},
    {StringRow::kDataError, "The game texts could not be loaded. Please reinstall the game."},
    {StringRow::kDailyMissionLevel, "Daily Puzzle"},
    {StringRow::kFreeCoinOffer, "Get {0} coins free!"},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Describe(int num) {
    return std::string(LanguageManager::oLanguages[static_cast<std::size_t>(num)]) + " (" +
           std::string(LanguageManager::kEnglishNames[static_cast<std::size_t>(num)]) + ")";
}

}  // namespace

std::string_view LanguageManager::BuiltInText(int row) {
    const auto* const it = std::ranges::find(kBuiltIn, row, &BuiltIn::row);
    return it == kBuiltIn.end() ? std::string_view{} : it->text;
}

// Copies the stretch before each slot, then the value, and goes on behind the slot, so a "{0}"
// inside the value is not filled again. "Get {0} coins free!" with "50" gives "Get 50 coins
// free!"; a pattern without a slot comes back unchanged.
std::string LanguageManager::Fill(std::string_view pattern, std::string_view value) {
    constexpr std::string_view kSlot = "{0}";
    std::string out;
    out.reserve(pattern.size() + value.size());
    std::size_t start = 0;
    for (std::size_t at = pattern.find(kSlot); at != std::string_view::npos;
         at = pattern.find(kSlot, start)) {
        out.append(pattern.substr(start, at - start)).append(value);
        start = at + kSlot.size();
    }
    out.append(pattern.substr(start));
    return out;
}

int LanguageManager::LanguageFromLocale(std::string_view locale) {
    // "en_US.UTF-8" and "zh-Hant-TW" alike: language, then script or region parts.
    const std::string tag = Lower(locale.substr(0, locale.find_first_of(".@")));
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test is <= so that an empty tag still yields one empty part; parts.front() below relies
    // on there being one.
    while (start <= tag.size()) {
        const std::size_t end = tag.find_first_of("-_", start);
        parts.push_back(tag.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    const std::string& lang = parts.front();
    // Chinese has two numbers, so the later parts decide: "zh-Hant-TW" gives 2, while "zh_CN" or a
    // bare "zh" gives 5.
    if (lang == "zh") {
        const bool traditional = std::ranges::any_of(parts, [](const std::string& p) {
            return p == "hant" || p == "tw" || p == "hk" || p == "mo";
        });
        return traditional ? 2 : 5;
    }
    struct Code {
        std::string_view code;
        int number;
    };
    // The numbers index oLanguages. "in" is the former code for Indonesian, so it shares 13 with
    // "id".
    static constexpr std::array<Code, 17> kCodes = {{
        {"ko", 0},
        {"en", 1},
        {"ja", 3},
        {"it", 4},
        {"de", 6},
        {"ru", 7},
        {"ms", 8},
        {"pt", 9},
        {"th", 10},
        {"ar", 11},
        {"es", 12},
        {"id", 13},
        {"in", 13},
        {"tr", 14},
        {"fr", 15},
        {"vi", 16},
        {"hi", 17},
    }};
    const auto* const it = std::ranges::find(kCodes, std::string_view(lang), &Code::code);
    return it == kCodes.end() ? kEnglish : it->number;
}

void LanguageManager::Initialize() {
    UseTable(CSVReader::Read(kTableName));

    // The fonts have to be noted before LanguageSet runs, as it overwrites fontRole for Thai. A
    // slot without text gets an empty entry to keep both lists in step.
    m_oOriginFontList.clear();
    for (const engine::Node* slot : gameText) {
        m_oOriginFontList.push_back(slot != nullptr && slot->text ? slot->text->fontRole
                                                                  : std::string{});
    }

    int num = kEnglish;
    // A stored choice beats the device's locale. LanguageSet stores what it settles on and raises
    // the flag, so with a working store the locale is asked only on the first start.
    if (preferenceStore != nullptr && preferenceStore->Get(PrefKeys::kIsSetLanguage)) {
        num = preferenceStore->Get(PrefKeys::kLanguage);
        if (num < 0 || num >= kLanguageCount) {
            ORB_WARN("stored LANGUAGE " + std::to_string(num) + " is not a language; using " +
                     "English");
            num = kEnglish;
        }
    } else if (device != nullptr) {
        num = LanguageFromLocale(device->Locale());
    }
    LanguageSet(num);
}

void LanguageManager::UseTable(std::vector<LevelRow> rows) {
    // The rows must be in place before indexing: table_ keeps pointers to them, and replacing or
    // growing data later can leave those dangling until IndexRows has run again.
    data = std::move(rows);
    IndexRows();
}

void LanguageManager::IndexRows() {
    // Clearing comes before the empty check, so a failed load leaves no pointers to old rows and
    // CellText falls through to the built-in texts.
    table_.clear();
    std::ranges::fill(columnPresent_, false);
    reportedCells_.clear();
    const std::string file = CSVReader::fullPath;
    if (data.empty()) {
        ORB_ERROR(file + ": the string table is missing or has no rows; showing the built-in " +
                  "English texts");
        return;
    }
    for (int num = 0; num < kLanguageCount; ++num) {
        columnPresent_[static_cast<std::size_t>(num)] =
            data.front().InHeader(oLanguages[static_cast<std::size_t>(num)]);
        if (!columnPresent_[static_cast<std::size_t>(num)]) {
            ORB_ERROR(file + ":1: no column \"" +
                      std::string(oLanguages[static_cast<std::size_t>(num)]) + "\" (" +
                      std::string(kEnglishNames[static_cast<std::size_t>(num)]) +
                      "); its texts fall back to English");
        }
    }
    const bool numbered = data.front().InHeader(kIndexColumn);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const LevelRow& row = data[i];
        auto number = static_cast<int>(i);
        if (numbered) {
            const LevelValue* value = row.Find(kIndexColumn);
            const std::optional<std::int32_t> n =
                value != nullptr ? value->AsInt() : std::optional<std::int32_t>{};
            // The upper bound also limits the table, which is resized to fit the number: one
            // mistyped value cannot make it grow beyond kMaxRow + 1 entries.
            if (!n || *n < 0 || *n > kMaxRow) {
                ORB_ERROR(file + ":" + std::to_string(row.Line()) + ": \"" +
                          std::string(kIndexColumn) + "\" is not a row number from 0 to " +
                          std::to_string(kMaxRow) + "; row skipped");
                continue;
            }
            number = *n;
        }
        // Rows may come in any order; places not yet filled stay null. Numbers 0, 1 and 5 give six
        // entries, with 2 to 4 reported as one gap below.
        if (static_cast<std::size_t>(number) >= table_.size()) {
            table_.resize(static_cast<std::size_t>(number) + 1, nullptr);
        }
        if (table_[static_cast<std::size_t>(number)] != nullptr) {
            ORB_ERROR(file + ":" + std::to_string(row.Line()) + ": row " + std::to_string(number) +
                      " appears again (first on line " +
                      std::to_string(table_[static_cast<std::size_t>(number)]->Line()) +
                      "); the first is kept");
            continue;
        }
        table_[static_cast<std::size_t>(number)] = &row;
    }
    // Gaps are reported as ranges, one line each.
    for (std::size_t n = 0; n < table_.size(); ++n) {
        if (table_[n] != nullptr) {
            continue;
        }
        std::size_t last = n;
        while (last + 1 < table_.size() && table_[last + 1] == nullptr) {
            ++last;
        }
        ORB_ERROR(file + (last == n ? ": row " + std::to_string(n) + " is missing"
                                    : ": rows " + std::to_string(n) + " to " +
                                          std::to_string(last) + " are missing"));
        n = last;
    }
}

std::string LanguageManager::CellText(int row, int num) {
    const LevelRow* source = static_cast<std::size_t>(row) < table_.size()
                                 ? table_[static_cast<std::size_t>(row)]
                                 : nullptr;
    auto textIn = [source](int lang) -> std::string {
        if (source == nullptr) {
            return {};
        }
        const LevelValue* value = source->Find(oLanguages[static_cast<std::size_t>(lang)]);
        return value != nullptr ? value->ToText() : std::string{};
    };
    std::string text = textIn(num);
    if (!text.empty()) {
        return text;
    }
    // emplace tells whether this row and language are new to the set, so a missing cell is logged
    // once per loaded table, however often the language is switched. Rows absent from the table
    // stay quiet here, as IndexRows has reported those.
    const bool firstReport = reportedCells_.emplace(row, num).second;
    if (num != kEnglish) {
        text = textIn(kEnglish);
        if (!text.empty()) {
            if (firstReport && source != nullptr) {
                ORB_LOG(CSVReader::fullPath + ":" + std::to_string(source->Line()) + ": row " +
                        std::to_string(row) + " has no " + Describe(num) +
                        " text; showing the English one");
            }
            return text;
        }
    }
    text = std::string(BuiltInText(row));
    if (firstReport && source != nullptr) {
        ORB_WARN(CSVReader::fullPath + ":" + std::to_string(source->Line()) + ": row " +
                 std::to_string(row) + " has neither a " + Describe(num) + " nor an English text" +
                 (text.empty() ? "" : "; showing the built-in one"));
    }
    return text;
}

// -1 asks for the device's language, or English without a device; other numbers out of range
// become English with a warning. languageReady stays false until the texts are in place.
void LanguageManager::LanguageSet(int num) {
    languageReady = false;
    if (num < 0 || num >= kLanguageCount) {
        if (num != -1) {
            ORB_WARN("no language " + std::to_string(num) + "; using English");
        }
        num = num == -1 && device != nullptr ? LanguageFromLocale(device->Locale()) : kEnglish;
    }
    // The resolved number is stored, not the -1, so a language taken from the locale counts as a
    // stored choice from then on.
    if (preferenceStore != nullptr) {
        if (!preferenceStore->Get(PrefKeys::kIsSetLanguage)) {
            preferenceStore->Set(PrefKeys::kIsSetLanguage, true);
        }
        preferenceStore->Set(PrefKeys::kLanguage, num);
    }
    languageNumber = num;
    language = oLanguages[static_cast<std::size_t>(num)];

    // A table that could not be read still gives the built-in rows.
    const std::size_t rows =
        table_.empty() ? static_cast<std::size_t>(kBuiltIn.back().row) + 1 : table_.size();
    gameString.clear();
    gameString.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        gameString.push_back(CellText(static_cast<int>(i), num));
        if (i < gameText.size() && gameText[i] != nullptr && gameText[i]->text) {
            engine::TextVisual& text = *gameText[i]->text;
            // Leaving Thai needs the noted font put back, otherwise the slots would stay in the
            // Thai one.
            if (num == kThai) {
                text.fontRole = m_oThaiFont;
            } else if (i < m_oOriginFontList.size()) {
                text.fontRole = m_oOriginFontList[i];
            }
            text.text = gameString.back();
        }
    }

    // All marks are switched on first, so the former language needs no remembering; then only the
    // chosen one's goes off.
    for (engine::Node* mark : languageMask) {
        if (mark != nullptr) {
            mark->SetActive(true);
        }
    }
    if (static_cast<std::size_t>(num) < languageMask.size() &&
        languageMask[static_cast<std::size_t>(num)] != nullptr) {
        languageMask[static_cast<std::size_t>(num)]->SetActive(false);
    }
    // Raised before the listeners are told, so that they find the new texts ready when they call
    // GetString.
    languageReady = true;
    onLanguageSet.Invoke(num);
}

// The reference holds until the next LanguageSet, which clears the list; copy the text to keep it
// longer. A row outside the list gives a static empty string, while a row in range without text
// comes back empty with no warning.
const std::string& LanguageManager::GetString(int row) const {
    static const std::string kNone;
    if (row < 0 || static_cast<std::size_t>(row) >= gameString.size()) {
        ORB_WARN("no string " + std::to_string(row) + " (the table has " +
                 std::to_string(gameString.size()) + ")");
        return kNone;
    }
    return gameString[static_cast<std::size_t>(row)];
}

}  // namespace orbalune
