/*
 * Turns a language number and a text role into the ordered list of font faces to try for that
 * text. Two constant tables carry the data: one gives a language its script, the other gives a
 * script its regular and bold face. Chain joins them, taking the weight from the role and the
 * first script from the role or the language. Both tables are indexed by position, so their rows
 * must stay in the order of the language numbers and of the FontScript values. Results refer to
 * these static tables and stay valid for the whole run.
 */
#include "ui/FontTable.h"

#include <algorithm>

namespace orbalune {

namespace {

constexpr std::array<std::string_view, 2> kFolders = {
    "/usr/share/fonts/truetype/noto",
    "/usr/share/fonts/opentype/noto",
};

// Index = language number, the order of the string table's columns.
constexpr std::array<FontLanguage, FontTable::kLanguageCount> kLanguages = {{
    {"ko", FontScript::Korean, false},
    {"en", FontScript::Latin, false},
    {"zh-Hant", FontScript::ChineseTraditional, false},
    {"ja", FontScript::Japanese, false},
    {"it", FontScript::Latin, false},
    {"zh-Hans", FontScript::ChineseSimplified, false},
    {"de", FontScript::Latin, false},
    {"ru", FontScript::Latin, false},
    {"ms", FontScript::Latin, false},
    {"pt", FontScript::Latin, false},
    {"th", FontScript::Thai, false},
    {"ar", FontScript::Arabic, true},
    {"es", FontScript::Latin, false},
    {"id", FontScript::Latin, false},
    {"tr", FontScript::Latin, false},
    {"fr", FontScript::Latin, false},
    {"vi", FontScript::Latin, false},
    {"hi", FontScript::Devanagari, false},
}};

// The four CJK scripts share these two files, one per weight; only the family name and face index
// tell their faces apart.
constexpr std::string_view kCjkRegular = "NotoSansCJK-Regular.ttc";
constexpr std::string_view kCjkBold = "NotoSansCJK-Bold.ttc";

// [script][bold]. The CJK indices are those of Debian's collection (JP, KR, SC, TC, HK, then
// the mono faces); the shaper confirms each by its family name.
constexpr std::array<std::array<FontFace, 2>, kFontScriptCount> kFaces = {{
    {{{"NotoSans-Regular.ttf", "Noto Sans", 0, false, FontScript::Latin},
      {"NotoSans-Bold.ttf", "Noto Sans", 0, true, FontScript::Latin}}},
    {{{"NotoSansThai-Regular.ttf", "Noto Sans Thai", 0, false, FontScript::Thai},
      {"NotoSansThai-Bold.ttf", "Noto Sans Thai", 0, true, FontScript::Thai}}},
    {{{"NotoSansArabic-Regular.ttf", "Noto Sans Arabic", 0, false, FontScript::Arabic},
      {"NotoSansArabic-Bold.ttf", "Noto Sans Arabic", 0, true, FontScript::Arabic}}},
    {{{"NotoSansDevanagari-Regular.ttf", "Noto Sans Devanagari", 0, false, FontScript::Devanagari},
      {"NotoSansDevanagari-Bold.ttf", "Noto Sans Devanagari", 0, true, FontScript::Devanagari}}},
    {{{kCjkRegular, "Noto Sans CJK KR", 1, false, FontScript::Korean},
      {kCjkBold, "Noto Sans CJK KR", 1, true, FontScript::Korean}}},
    {{{kCjkRegular, "Noto Sans CJK JP", 0, false, FontScript::Japanese},
      {kCjkBold, "Noto Sans CJK JP", 0, true, FontScript::Japanese}}},
    {{{kCjkRegular, "Noto Sans CJK SC", 2, false, FontScript::ChineseSimplified},
      {kCjkBold, "Noto Sans CJK SC", 2, true, FontScript::ChineseSimplified}}},
    {{{kCjkRegular, "Noto Sans CJK TC", 3, false, FontScript::ChineseTraditional},
      {kCjkBold, "Noto Sans CJK TC", 3, true, FontScript::ChineseTraditional}}},
}};

// "thai" is not listed, so texts in that role draw in the regular weight.
constexpr std::array<std::string_view, 4> kBoldRoles = {"title", "display", "score", "number"};

}  // namespace

std::span<const std::string_view> FontTable::Folders() {
    return kFolders;
}

// The range is checked before the cast, since a negative number would turn into a huge index. Both
// -1 and 18 end up at entry 1.
const FontLanguage& FontTable::Language(int number) {
    if (number < 0 || number >= kLanguageCount) {
        number = kDefaultLanguage;
    }
    return kLanguages[static_cast<std::size_t>(number)];
}

bool FontTable::IsBoldRole(std::string_view role) {
    return std::ranges::find(kBoldRoles, role) != kBoldRoles.end();
}

// The two regular roles are compared by name here because IsBoldRole knows just the bold ones.
bool FontTable::IsKnownRole(std::string_view role) {
    return role == kBodyRole || role == kThaiRole || IsBoldRole(role);
}

// There is no range check: the script must be one of the eight enum values. The second index is 0
// for regular and 1 for bold.
const FontFace& FontTable::Face(FontScript script, bool bold) {
    return kFaces[static_cast<std::size_t>(script)][bold ? 1 : 0];
}

// Lists each script once, so the chain has eight faces. For language 0 and "title" it is Korean
// bold, Latin bold, then Thai, Arabic, Devanagari, Japanese, Simplified and Traditional Chinese,
// all bold.
std::vector<const FontFace*> FontTable::Chain(int language, std::string_view role) {
    const bool bold = IsBoldRole(role);
    const FontScript first = role == kThaiRole ? FontScript::Thai : Language(language).script;
    std::vector<const FontFace*> chain;
    chain.reserve(kFontScriptCount);
    chain.push_back(&Face(first, bold));
    // When the language's own script is Latin it is already in front, and adding it again would
    // list it twice.
    if (first != FontScript::Latin) {
        chain.push_back(&Face(FontScript::Latin, bold));
    }
    // The remaining scripts follow in enum order; the two placed above are skipped.
    for (std::size_t s = 0; s < kFontScriptCount; ++s) {
        const auto script = static_cast<FontScript>(s);
        if (script != first && script != FontScript::Latin) {
            chain.push_back(&Face(script, bold));
        }
    }
    return chain;
}

}  // namespace orbalune
