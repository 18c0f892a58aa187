#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorText.h"
#include "level/CSVReader.h"
#include "ui/LanguageManager.h"

namespace orbalune {
namespace {

// The "{n}" marks EditorText::Format fills, in order of appearance.
std::vector<std::string> Placeholders(std::string_view text) {
    std::vector<std::string> marks;
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '{' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
            marks.emplace_back(text.substr(i, 3));
        }
    }
    std::ranges::sort(marks);
    return marks;
}

std::string Cell(const LevelRow& row, int language) {
    const LevelValue* value =
        row.Find(LanguageManager::oLanguages[static_cast<std::size_t>(language)]);
    return value != nullptr ? value->ToText() : std::string{};
}

// The editor's texts are rows of the shipped string table. Its Korean must stay the editor's own
// (it is the fallback when a cell is missing), and a translation that lost a "{n}" would drop the
// number from the log line without a word.
TEST(EditorStrings, EveryMessageIsATableRowInEveryLanguage) {
    const std::filesystem::path path = ORBALUNE_SOURCE_DIR "/data/StringData.csv";
    const CsvTable table = CSVReader::ParseFile(path);
    ASSERT_TRUE(table.opened) << path;

    std::vector<const LevelRow*> byNumber;
    for (const LevelRow& row : table.rows) {
        const LevelValue* index = row.Find(LanguageManager::kIndexColumn);
        const std::optional<std::int32_t> n = index != nullptr ? index->AsInt() : std::nullopt;
        ASSERT_TRUE(n && *n >= 0) << "line " << row.Line();
        if (static_cast<std::size_t>(*n) >= byNumber.size()) {
            byNumber.resize(static_cast<std::size_t>(*n) + 1, nullptr);
        }
        byNumber[static_cast<std::size_t>(*n)] = &row;
    }

    for (int k = 0; k < EditorText::kCount; ++k) {
        const auto msg = static_cast<EditorMsg>(k);
        const int number = EditorText::Row(msg);
        ASSERT_LT(static_cast<std::size_t>(number), byNumber.size()) << "message " << k;
        const LevelRow* row = byNumber[static_cast<std::size_t>(number)];
        ASSERT_NE(row, nullptr) << "row " << number;

        EXPECT_EQ(Cell(*row, LanguageManager::kKorean), EditorText::Korean(msg))
            << "row " << number;
        EXPECT_EQ(Cell(*row, LanguageManager::kEnglish), EditorText::English(msg))
            << "row " << number;
        const std::vector<std::string> expected = Placeholders(EditorText::Korean(msg));
        for (int lang = 0; lang < LanguageManager::kLanguageCount; ++lang) {
            const std::string text = Cell(*row, lang);
            EXPECT_FALSE(text.empty())
                << "row " << number << " " << LanguageManager::kEnglishNames[lang];
            EXPECT_EQ(Placeholders(text), expected)
                << "row " << number << " " << LanguageManager::kEnglishNames[lang] << ": " << text;
        }
    }
}

}  // namespace
}  // namespace orbalune
