/*
 * Checks the string table three ways: as raw lines, as parsed rows, and loaded through
 * LanguageManager. The fixture parses the file anew for each test and stops there if it can't be
 * opened, so the test bodies can rely on the header and rows. The raw pass counts the values on
 * each line against the header, the row pass checks numbering, blanks and placeholders, and the
 * last test reads the log for complaints made while loading and switching language.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../level/LogCapture.h"
#include "engine/scene/Node.h"
#include "level/CSVReader.h"
#include "ui/LanguageManager.h"

namespace orbalune {
namespace {

// The shipped string table, checked as the game reads it.
class StringDataTest : public ::testing::Test {
protected:
    static std::filesystem::path Path() {
        return std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data" / "StringData.csv";
    }
    void SetUp() override {
        table_ = CSVReader::ParseFile(Path());
        ASSERT_TRUE(table_.opened) << Path();
    }
    // A missing column and a blank cell both come back as an empty string. The language must be a
    // valid index into oLanguages.
    static std::string Text(const LevelRow& row, int language) {
        const LevelValue* value =
            row.Find(LanguageManager::oLanguages[static_cast<std::size_t>(language)]);
        return value != nullptr ? value->ToText() : std::string{};
    }
    CsvTable table_;
};

TEST_F(StringDataTest, HeaderAndEveryLineHaveTheEighteenColumns) {
    // The index column comes first, then the languages in the order of oLanguages; the names are
    // compared in order, so two swapped columns fail too.
    std::vector<std::string> expected{std::string(LanguageManager::kIndexColumn)};
    for (const std::string_view name : LanguageManager::oLanguages) {
        expected.emplace_back(name);
    }
    EXPECT_EQ(table_.header->Names(), expected);

    // A comma outside quotes would cut a text short without a word from the reader.
    const std::optional<std::string> text = CSVReader::LoadText(Path());
    ASSERT_TRUE(text);
    std::vector<std::string_view> parts;
    int line = 0;
    for (const std::string_view l : CSVReader::SplitLines(*text)) {
        // Blank lines are counted before they are skipped, so the number in a failure message
        // matches the file.
        ++line;
        if (l.empty()) {
            continue;
        }
        CSVReader::SplitValues(l, parts);
        EXPECT_EQ(parts.size(), expected.size()) << "line " << line << ": " << l;
    }
}

TEST_F(StringDataTest, RowsAreNumberedInOrderAndShownRowsAreFilled) {
    // Without this a table cut short would pass, since the loop below only visits rows that exist.
    ASSERT_GT(table_.rows.size(), static_cast<std::size_t>(StringRow::kDailyMissionLast));
    // These rows and the daily mission range must be filled in every language; elsewhere only
    // English and Korean are required.
    const std::vector<int> readByCode = {StringRow::kOk,
                                         StringRow::kLevel,
                                         StringRow::kDailyBonusReady,
                                         StringRow::kWheelReady,
                                         StringRow::kScore,
                                         StringRow::kFreeCoinReady,
                                         StringRow::kDataError,
                                         StringRow::kDailyMissionLevel,
                                         StringRow::kFreeCoinOffer};
    for (std::size_t n = 0; n < table_.rows.size(); ++n) {
        const LevelRow& row = table_.rows[n];
        const LevelValue* index = row.Find(LanguageManager::kIndexColumn);
        ASSERT_NE(index, nullptr) << "line " << row.Line();
        // The index must equal the row's position: indexes 0, 1, 3 fail at the third row, where 3
        // is compared with 2.
        EXPECT_EQ(index->AsInt(), static_cast<int>(n)) << "line " << row.Line();

        const std::string english = Text(row, LanguageManager::kEnglish);
        EXPECT_FALSE(english.empty()) << "row " << n;
        EXPECT_FALSE(Text(row, LanguageManager::kKorean).empty()) << "row " << n;
        const bool everyLanguage =
            std::ranges::find(readByCode, static_cast<int>(n)) != readByCode.end() ||
            (static_cast<int>(n) >= StringRow::kDailyMissionFirst &&
             static_cast<int>(n) <= StringRow::kDailyMissionLast);
        for (int lang = 0; lang < LanguageManager::kLanguageCount; ++lang) {
            const std::string text = Text(row, lang);
            if (everyLanguage) {
                EXPECT_FALSE(text.empty())
                    << "row " << n << " " << LanguageManager::kEnglishNames[lang];
            }
            // An optional blank ends here, before front() and back(), which need a non-empty
            // string.
            if (text.empty()) {
                continue;
            }
            EXPECT_NE(text.front(), ' ') << "row " << n;
            EXPECT_NE(text.back(), ' ') << "row " << n;
            // A placeholder the code fills must survive every translation.
            for (const std::string_view mark : {"{0}", "{1}"}) {
                // This works both ways: if English has only {0}, a translation that drops {0} or
                // adds {1} fails. Presence is compared, not the number of uses.
                EXPECT_EQ(english.find(mark) != std::string::npos,
                          text.find(mark) != std::string::npos)
                    << "row " << n << " " << LanguageManager::kEnglishNames[lang] << ": " << text;
            }
        }
    }
}

TEST_F(StringDataTest, LoadsWithoutErrorsAndEnglishAndKoreanNeedNoFallback) {
    // The folder is shared static state, so it is put back before the expectations run.
    const std::filesystem::path saved = CSVReader::resourcesFolder;
    CSVReader::resourcesFolder = Path().parent_path();
    testing::LogCapture log;
    engine::Node holder("LanguageManager");
    auto& manager = holder.AddComponent<LanguageManager>();
    manager.Initialize();
    manager.LanguageSet(LanguageManager::kKorean);
    CSVReader::resourcesFolder = saved;
    for (std::size_t i = 0; i < log.lines.size(); ++i) {
        EXPECT_EQ(log.levels[i], engine::LogLevel::Info) << log.lines[i];
        // Matched by wording, because the level check alone would let a fallback notice logged as
        // Info through.
        EXPECT_EQ(log.lines[i].find("showing the English one"), std::string::npos) << log.lines[i];
    }
    EXPECT_EQ(manager.GetString(StringRow::kLevel), "레벨");
}

}  // namespace
}  // namespace orbalune
