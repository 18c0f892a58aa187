#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orbalune {

// The writing systems the game's faces cover. Latin faces also carry Cyrillic and Vietnamese.
enum class FontScript : std::uint8_t {
    Latin,
    Thai,
    Arabic,
    Devanagari,
    Korean,
    Japanese,
    ChineseSimplified,
    ChineseTraditional,
};
inline constexpr std::size_t kFontScriptCount = 8;

// One face of a font file. In a collection (the CJK one) the face is picked by its family name,
// read from the file at start; faceIndex is where it is expected and is checked against that.
struct FontFace {
    std::string_view file;        // the file name inside one of FontTable::Folders()
    std::string_view familyName;  // the face's family name as the file gives it
    int faceIndex = 0;
    bool bold = false;
    FontScript script = FontScript::Latin;
};

// What the renderer needs to know of a language: its tag for shaping, its main script and the
// paragraph direction.
struct FontLanguage {
    std::string_view tag;  // BCP 47 ("ko", "zh-Hant")
    FontScript script = FontScript::Latin;
    bool rightToLeft = false;
};

// Which font file and face each language and text role draws with. Pure data: the platform's
// shaper opens the files; this table only names them, so it is checked headless.
//
// Roles are the TextVisual::fontRole names: "body" (regular) and "title", "display", "score",
// "number" (bold); "thai" is the face the Thai language switches plain texts to. An unknown role
// draws as "body".
class FontTable {
public:
    static constexpr int kLanguageCount = 18;
    static constexpr std::string_view kBodyRole = "body";
    static constexpr std::string_view kThaiRole = "thai";
    // The language whose faces serve when a number is out of range (English).
    static constexpr int kDefaultLanguage = 1;

    // Where Debian's Noto packages put their files, searched in order.
    [[nodiscard]] static std::span<const std::string_view> Folders();

    // By language number (the string table's column order); out of range gives English.
    [[nodiscard]] static const FontLanguage& Language(int number);
    [[nodiscard]] static bool IsBoldRole(std::string_view role);
    [[nodiscard]] static bool IsKnownRole(std::string_view role);

    // The face of one script in one weight.
    [[nodiscard]] static const FontFace& Face(FontScript script, bool bold);

    // The faces to try for a text of `role` in `language`, best first: the language's own face,
    // then Latin, then every other script, so a word from another script (a language button's
    // own name) still finds its glyphs. The Thai role puts Thai first whatever the language.
    [[nodiscard]] static std::vector<const FontFace*> Chain(int language, std::string_view role);
};

}  // namespace orbalune
