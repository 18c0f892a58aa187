#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"

struct SDL_Surface;

namespace orbalune {
struct FontFace;
}

namespace orbalune::platform {

// One glyph of a shaped line, in pixels: x from the line's left edge, y up from the baseline.
struct ShapedGlyph {
    std::uint32_t glyphId = 0;  // 0 is the face's missing-glyph box
    int face = 0;               // the shaper's face slot (FaceName)
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t cluster = 0;  // the first code point (index into the line's UTF-32) it draws
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;  // in drawing order, left to right
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;      // positive, below the baseline
    bool rightToLeft = false;  // the paragraph direction
    int missingGlyphs = 0;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

// A text turned into a coverage picture: one byte per pixel, rows top to bottom.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> fill;
    std::vector<std::uint8_t> outline;  // empty without an outline
    int missingGlyphs = 0;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Shapes and draws text in every script the game's languages use. A line is split by the
// Unicode bidirectional algorithm (FriBidi) into runs of one direction, each run again by the
// face that has its characters (the language's own face first, see FontTable), and each run is
// shaped by HarfBuzz with its direction, script and language, so Arabic joins and reads right to
// left next to digits and Latin words, and Thai and Devanagari marks sit on their bases. Glyphs
// are drawn by FreeType and kept in a cache per face, size and glyph.
class SdlTextShaper {
public:
    ORB_LOG_CLASS(SdlTextShaper);

    SdlTextShaper();
    ~SdlTextShaper();
    SdlTextShaper(const SdlTextShaper&) = delete;
    SdlTextShaper& operator=(const SdlTextShaper&) = delete;
    SdlTextShaper(SdlTextShaper&&) = delete;
    SdlTextShaper& operator=(SdlTextShaper&&) = delete;

    // Starts FreeType and opens the Latin face; false (logged) when that fails. Other faces open
    // on first use. Empty folders: FontTable::Folders().
    bool Open(std::vector<std::filesystem::path> folders = {});
    [[nodiscard]] bool IsOpen() const;

    // The language whose faces come first (LanguageManager's number).
    void SetLanguage(int number);
    [[nodiscard]] int language() const;

    // One line (no line breaks) in a font role at a pixel size.
    [[nodiscard]] ShapedLine ShapeLine(std::string_view utf8, std::string_view role, int pixelSize);
    // The lines a text is drawn in: split at line feeds and, when wrapPixels > 0, wrapped to
    // that width at spaces, between CJK characters (not before closing punctuation) and, for
    // Thai, which writes no spaces, before a consonant. A word wider than the width is split.
    [[nodiscard]] std::vector<std::string> WrapLines(std::string_view utf8, std::string_view role,
                                                     int pixelSize, int wrapPixels);
    // Lines as WrapLines gives them, aligned in the widest line's box; an outline of
    // outlinePixels around the glyphs when above 0.
    [[nodiscard]] TextImage Render(std::string_view utf8, std::string_view role, int pixelSize,
                                   TextAlign align = TextAlign::Left, int outlinePixels = 0,
                                   int wrapPixels = 0);
    // Render as a straight-alpha RGBA surface; nullptr for an empty text.
    [[nodiscard]] SurfacePtr RenderSurface(std::string_view utf8, std::string_view role,
                                           int pixelSize, TextColor color,
                                           TextAlign align = TextAlign::Left, int outlinePixels = 0,
                                           TextColor outlineColor = {0, 0, 0, 255},
                                           int wrapPixels = 0);

    // "Noto Sans CJK JP (NotoSansCJK-Regular.ttc #0)"; empty for an unknown slot.
    [[nodiscard]] std::string FaceName(int face) const;
    // The face index a face was found at in its file, -1 when it could not be opened.
    [[nodiscard]] int ResolvedIndex(const FontFace& face);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace orbalune::platform
