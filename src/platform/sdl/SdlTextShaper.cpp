/*
 * Turns UTF-8 text into placed glyphs and then into pixels. Shaping picks a face for each code
 * point, cuts the text into runs of one level, face and script, puts the runs in visual order and
 * lets HarfBuzz place their glyphs along one pen. Rendering wraps the text, shapes each line,
 * merges glyph bitmaps into a coverage map and grows the outline from it; a last step colours both
 * into a surface. Open must come first, since the faces and glyph bitmaps shared by all these
 * steps hang on the FreeType library it starts.
 */
#include "platform/sdl/SdlTextShaper.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <unordered_map>

#include "engine/text/Utf8.h"
#include "ui/FontTable.h"

namespace orbalune::platform {

namespace {

using engine::DecodeUtf8;
using engine::EncodeUtf8;

// One byte of coverage per pixel, rows without padding. A blank glyph, or one that failed to
// render, is kept with zero size and paints nothing.
struct GlyphBitmap {
    int left = 0;  // from the pen position to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top row
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Spaces, digits, punctuation and combining marks belong to no single script; they take one from
// their neighbours in Shape.
bool IsWeakScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

// A no-break space is not listed, so it is not trimmed at the end of a line.
bool IsSpace(std::uint32_t cp) {
    return cp == 0x20 || cp == 0x3000 || cp == 0x09;
}

// Kana, ideographs and full-width forms, which may break between letters. Hangul syllables lie
// outside these ranges, so a Korean word is not split between its syllables by this rule.
bool IsCjk(std::uint32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF01 && cp <= 0xFF60);
}

// Characters a line must not start with.
bool IsClosing(std::uint32_t cp) {
    // Besides punctuation this holds the long vowel mark and the repeat marks, which lean on the
    // character before them.
    constexpr std::array<std::uint32_t, 22> kClosing = {
        0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF09, 0x300D, 0x300F, 0x3011, 0x3015,
        0x30FC, 0x3005, 0x309D, 0x309E, 0x2026, 0x30FB, 0xFF1A, 0xFF1B, 0x0021, 0x003F, 0x002E};
    return std::ranges::find(kClosing, cp) != kClosing.end();
}

bool IsThaiConsonant(std::uint32_t cp) {
    return cp >= 0x0E01 && cp <= 0x0E2E;
}

bool IsThaiLeadingVowel(std::uint32_t cp) {
    return cp >= 0x0E40 && cp <= 0x0E44;
}

// Whether a line may break before text[i] (i > 0) where a word ends. Thai writes no spaces, so
// without a dictionary a break goes before a consonant that does not follow a leading vowel.
bool SoftBreakBefore(const std::vector<std::uint32_t>& text, std::size_t i) {
    const std::uint32_t prev = text[i - 1];
    const std::uint32_t cp = text[i];
    // Spaces stay with the word before them, where trimming can drop them. In "ab  cd" the only
    // break is before the c.
    if (IsSpace(cp)) {
        return false;
    }
    if (IsSpace(prev)) {
        return true;
    }
    // One side is enough, so a Latin word may part from the ideograph next to it.
    if ((IsCjk(cp) || IsCjk(prev)) && !IsClosing(cp)) {
        return true;
    }
    // For U+0E01 U+0E40 U+0E01 a break is allowed before the leading vowel U+0E40, but not between
    // it and the consonant it is written before. The range check on the previous character keeps
    // this rule inside Thai text.
    return (IsThaiConsonant(cp) || IsThaiLeadingVowel(cp)) && !IsThaiLeadingVowel(prev) &&
           prev >= 0x0E01 && prev <= 0x0E4E;
}

// Anywhere a cluster starts, for a word wider than the line: never before a mark, after a
// virama or around a joiner.
bool HardBreakBefore(const std::vector<std::uint32_t>& text, std::size_t i) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, text[i]);
    const bool mark = category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                      category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
                      category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
    const std::uint32_t prev = text[i - 1];
    return !mark && prev != 0x094D && prev != 0x200D && text[i] != 0x200D &&
           !IsThaiLeadingVowel(prev);
}

}  // namespace

// Holds the FreeType and HarfBuzz handles and frees them in its destructor, which is why it can be
// neither copied nor moved.
struct SdlTextShaper::Impl {
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    Impl(Impl&&) = delete;
    Impl& operator=(Impl&&) = delete;

    // The tried flag tells a face that failed to open from one not asked for yet; the face pointer
    // is null in both cases.
    struct LoadedFace {
        const FontFace* fontFace = nullptr;
        FT_Face face = nullptr;
        hb_font_t* font = nullptr;
        int resolvedIndex = -1;
        bool tried = false;
        int pixelSize = 0;
    };

    FT_Library library = nullptr;
    std::vector<std::filesystem::path> folders;
    std::vector<LoadedFace> faces;  // one slot per face of the table, made on first use
    std::unordered_map<std::uint64_t, GlyphBitmap> glyphs;
    int language = FontTable::kDefaultLanguage;

    // HarfBuzz holds its own reference to the face, so both have to be released, and every face
    // must be gone before the library is.
    ~Impl() {
        for (LoadedFace& f : faces) {
            if (f.font != nullptr) {
                hb_font_destroy(f.font);
            }
            if (f.face != nullptr) {
                FT_Done_Face(f.face);
            }
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

    // Folders are searched in order and the first hit wins. With the error code form a folder that
    // cannot be read counts as a miss instead of throwing.
    std::filesystem::path Locate(std::string_view file) const {
        for (const std::filesystem::path& folder : folders) {
            std::error_code error;
            if (std::filesystem::is_regular_file(folder / file, error)) {
                return folder / file;
            }
        }
        return {};
    }

    // Slots are added and never removed or reordered, because glyph keys and shaped glyphs store
    // their index. Faces are matched by address, so the argument must outlive this object. Adding
    // one may move the vector, so a LoadedFace pointer or reference does not survive a call that
    // adds a slot.
    int SlotOf(const FontFace& fontFace) {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (faces[i].fontFace == &fontFace) {
                return static_cast<int>(i);
            }
        }
        faces.push_back(LoadedFace{&fontFace});
        return static_cast<int>(faces.size()) - 1;
    }

    // Opens the face on first use. In a collection the face whose family name matches is
    // taken, wherever it sits, and a moved index is reported.
    LoadedFace* Load(int slot) {
        LoadedFace& f = faces[static_cast<std::size_t>(slot)];
        if (f.tried) {
            return f.face != nullptr ? &f : nullptr;
        }
        // Set before the first attempt, so a missing font is logged once and not searched for
        // again with every character. The outcome stays even when Open is given other folders
        // later.
        f.tried = true;
        const std::filesystem::path path = Locate(f.fontFace->file);
        if (path.empty()) {
            ORB_ERROR("font file " + std::string(f.fontFace->file) + " not found (is the fonts " +
                      "package installed?)");
            return nullptr;
        }
        FT_Face probe = nullptr;
        // Index -1 opens no real face; it only tells how many the file holds.
        if (FT_New_Face(library, path.c_str(), -1, &probe) != 0) {
            ORB_ERROR("cannot read font file " + path.string());
            return nullptr;
        }
        const FT_Long count = probe->num_faces;
        FT_Done_Face(probe);
        for (FT_Long i = 0; i < count && f.face == nullptr; ++i) {
            FT_Face candidate = nullptr;
            if (FT_New_Face(library, path.c_str(), i, &candidate) != 0) {
                continue;
            }
            if (candidate->family_name != nullptr &&
                f.fontFace->familyName == std::string_view(candidate->family_name)) {
                f.face = candidate;
                f.resolvedIndex = static_cast<int>(i);
            } else {
                FT_Done_Face(candidate);
            }
        }
        if (f.face == nullptr) {
            ORB_ERROR(path.string() + " has no face named " + std::string(f.fontFace->familyName));
            return nullptr;
        }
        // The index in the table is used for this warning only; the family name decides.
        if (f.resolvedIndex != f.fontFace->faceIndex) {
            ORB_WARN(std::string(f.fontFace->familyName) + " is face " +
                     std::to_string(f.resolvedIndex) + " of " + path.string() + ", not face " +
                     std::to_string(f.fontFace->faceIndex) + "; using face " +
                     std::to_string(f.resolvedIndex));
        }
        f.font = hb_ft_font_create_referenced(f.face);
        return &f;
    }

    // The size is state of the shared face, so it must be set before its metrics, shaping or
    // glyphs are used. HarfBuzz keeps values taken from the face and has to be told of the change,
    // or it would place glyphs for the old size.
    void SetSize(LoadedFace& f, int pixelSize) {
        if (f.pixelSize != pixelSize) {
            FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize));
            hb_ft_font_changed(f.font);
            f.pixelSize = pixelSize;
        }
    }

    // Glyph 0 is the "missing" glyph, so any other index means the face has the character. This
    // may open the face: a fallback font is read from disk only when a character gets that far
    // down the chain.
    bool Has(int slot, std::uint32_t cp) {
        LoadedFace* f = Load(slot);
        return f != nullptr && FT_Get_Char_Index(f->face, cp) != 0;
    }

    // The slot must hold a face that loaded, which is true for glyphs from Shape, as runs without
    // a face yield none. The returned reference stays valid while more glyphs are added, since the
    // map does not move its elements.
    const GlyphBitmap& Glyph(int slot, int pixelSize, std::uint32_t glyphId) {
        // Slot in the top 16 bits, size in the next 16, glyph id in the low 32: slot 2, size 64,
        // glyph 5 give 0x0002004000000005. A size of 65536 or more would run into the slot.
        const std::uint64_t key = (static_cast<std::uint64_t>(slot) << 48U) |
                                  (static_cast<std::uint64_t>(pixelSize) << 32U) | glyphId;
        auto it = glyphs.find(key);
        if (it != glyphs.end()) {
            return it->second;
        }
        GlyphBitmap bitmap;
        LoadedFace& f = faces[static_cast<std::size_t>(slot)];
        SetSize(f, pixelSize);
        // Light hinting snaps shapes vertically only, so they keep to the unhinted advances. On
        // failure the empty bitmap is stored as well and the glyph is not tried again.
        if (FT_Load_Glyph(f.face, glyphId, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
            FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& b = f.face->glyph->bitmap;
            bitmap.left = f.face->glyph->bitmap_left;
            bitmap.top = f.face->glyph->bitmap_top;
            bitmap.width = static_cast<int>(b.width);
            bitmap.height = static_cast<int>(b.rows);
            bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) *
                                 static_cast<std::size_t>(bitmap.height));
            // FreeType rows may be padded (pitch); copy them tight.
            const std::span<const std::uint8_t> source(
                b.buffer, static_cast<std::size_t>(std::abs(b.pitch)) * b.rows);
            for (int y = 0; y < bitmap.height; ++y) {
                const auto from = source.subspan(
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(std::abs(b.pitch)),
                    static_cast<std::size_t>(bitmap.width));
                std::ranges::copy(
                    from, bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
            }
        }
        return glyphs.emplace(key, std::move(bitmap)).first->second;
    }

    // Bidi levels per code point; the paragraph is right to left for an RTL language (unless
    // the text has no letters), else it follows the first strong character.
    std::vector<FriBidiLevel> Levels(const std::vector<std::uint32_t>& text, bool rtl,
                                     bool& paragraphRtl) const {
        const auto n = static_cast<FriBidiStrIndex>(text.size());
        std::vector<FriBidiCharType> types(text.size());
        std::vector<FriBidiBracketType> brackets(text.size());
        std::vector<FriBidiLevel> levels(text.size(), 0);
        std::vector<FriBidiChar> chars(text.begin(), text.end());
        fribidi_get_bidi_types(chars.data(), n, types.data());
        fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
        // A text with no letters at all ("+5", "00:12") reads left to right in any language.
        const bool letters =
            std::ranges::any_of(types, [](FriBidiCharType t) { return FRIBIDI_IS_STRONG(t) != 0; });
        FriBidiParType base = rtl && letters ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
        // Zero means failure; the whole text then gets one level in the direction of the language.
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base,
                                                levels.data()) == 0) {
            std::ranges::fill(levels, rtl ? 1 : 0);
        }
        // The call above replaced the requested direction in base with the one it settled on.
        paragraphRtl = FRIBIDI_IS_RTL(base);
        return levels;
    }

    ShapedLine Shape(std::string_view utf8, std::string_view role, int pixelSize) {
        ShapedLine line;
        const std::vector<std::uint32_t> text = DecodeUtf8(utf8);
        const FontLanguage& lang = FontTable::Language(language);
        // Every slot is made before the first face is loaded, because adding one may move the
        // others. The chain must not be empty for a text with characters: its first face stands in
        // where no face fits.
        std::vector<int> chain;
        for (const FontFace* face : FontTable::Chain(language, role)) {
            chain.push_back(SlotOf(*face));
        }
        // The first face that loads gives the least height of the line, even when none of its
        // glyphs are used, so an empty line still takes up room. FreeType metrics are in 64ths of
        // a pixel, and the descender is negative below the baseline.
        for (const int slot : chain) {
            if (LoadedFace* f = Load(slot)) {
                SetSize(*f, pixelSize);
                line.ascent = std::max(line.ascent,
                                       static_cast<float>(f->face->size->metrics.ascender) / 64.0f);
                line.descent = std::max(
                    line.descent, static_cast<float>(-f->face->size->metrics.descender) / 64.0f);
                break;
            }
        }
        if (text.empty()) {
            return line;
        }
        const std::size_t n = text.size();

        // Scripts, with weak characters taking the script around them.
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        std::vector<hb_script_t> scripts(n);
        for (std::size_t i = 0; i < n; ++i) {
            scripts[i] = hb_unicode_script(unicode, text[i]);
        }
        // Forward pass: a weak character takes the script before it, so in "ab, 12" all six
        // characters become Latin and stay in one run.
        hb_script_t last = HB_SCRIPT_INVALID;
        for (std::size_t i = 0; i < n; ++i) {
            if (IsWeakScript(scripts[i])) {
                if (last != HB_SCRIPT_INVALID) {
                    scripts[i] = last;
                }
            } else {
                last = scripts[i];
            }
        }
        // The backward pass reaches the weak characters at the start, which had nothing before
        // them: the bracket in "(ab" takes its script from the a. A text of weak characters alone,
        // such as "12", ends up Latin.
        hb_script_t next = HB_SCRIPT_LATIN;
        for (std::size_t i = n; i-- > 0;) {
            if (IsWeakScript(scripts[i])) {
                scripts[i] = next;
            } else {
                next = scripts[i];
            }
        }

        // Faces: the first of the chain with the character; marks and punctuation stay with
        // the face before them when it has them.
        std::vector<int> faceOf(n, chain.front());
        for (std::size_t i = 0; i < n; ++i) {
            // Asked afresh, since the passes above have overwritten the weak entries in scripts.
            // Keeping a combining mark in the face of its letter also lets both be shaped in one
            // run, where the mark can be attached.
            const hb_script_t own = hb_unicode_script(unicode, text[i]);
            if (i > 0 && IsWeakScript(own) && Has(faceOf[i - 1], text[i])) {
                faceOf[i] = faceOf[i - 1];
                continue;
            }
            const auto found =
                std::ranges::find_if(chain, [&](int slot) { return Has(slot, text[i]); });
            // With no face for the character, the first one shapes it to glyph 0 and it is counted
            // as missing.
            faceOf[i] = found != chain.end() ? *found : chain.front();
        }

        bool paragraphRtl = false;
        const std::vector<FriBidiLevel> levels = Levels(text, lang.rightToLeft, paragraphRtl);
        line.rightToLeft = paragraphRtl;

        // A stretch of the text in logical order. HarfBuzz shapes a buffer with a single font,
        // script and direction, so a change of face, script or level starts a new run.
        struct Run {
            std::size_t start = 0;
            std::size_t length = 0;
            FriBidiLevel level = 0;
        };
        std::vector<Run> runs;
        for (std::size_t i = 0; i < n; ++i) {
            if (runs.empty() || levels[i] != runs.back().level ||
                faceOf[i] != faceOf[runs.back().start] ||
                scripts[i] != scripts[runs.back().start]) {
                runs.push_back(Run{i, 0, levels[i]});
            }
            ++runs.back().length;
        }
        // Visual order: from the highest level down to the lowest odd one, reverse every
        // stretch of runs at that level or above.
        int highest = 0;
        // Above every possible level, so a text with no right-to-left run skips the loop below.
        int lowestOdd = 256;
        for (const Run& r : runs) {
            highest = std::max<int>(highest, r.level);
            if ((r.level & 1) != 0) {
                lowestOdd = std::min<int>(lowestOdd, r.level);
            }
        }
        // Runs A B C D with levels 0 1 2 1: level 2 reverses C alone, then level 1 reverses B C D,
        // giving A D C B. Only whole runs move here; the glyphs inside a run are ordered by
        // HarfBuzz from its direction.
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (std::size_t i = 0; i < runs.size();) {
                if (runs[i].level < level) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < runs.size() && runs[j].level >= level) {
                    ++j;
                }
                std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                             runs.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }

        hb_buffer_t* buffer = hb_buffer_create();
        const hb_language_t hbLanguage =
            hb_language_from_string(lang.tag.data(), static_cast<int>(lang.tag.size()));
        float pen = 0.0f;
        for (const Run& r : runs) {
            LoadedFace* f = Load(faceOf[r.start]);
            if (f == nullptr) {
                // No font to shape with: each character counts as missing and the pen stays where
                // it is.
                line.missingGlyphs += static_cast<int>(r.length);
                continue;
            }
            // Load leaves the size alone, and this may be a fallback face last used at another
            // size.
            SetSize(*f, pixelSize);
            line.ascent =
                std::max(line.ascent, static_cast<float>(f->face->size->metrics.ascender) / 64.0f);
            line.descent = std::max(line.descent,
                                    static_cast<float>(-f->face->size->metrics.descender) / 64.0f);
            hb_buffer_clear_contents(buffer);
            // The whole text is passed with the run as a range, so that HarfBuzz sees the
            // characters around it and letters can take their joined forms at the edge of a run.
            // Clusters therefore count from the start of the whole text.
            hb_buffer_add_utf32(buffer, text.data(), static_cast<int>(n),
                                static_cast<unsigned>(r.start), static_cast<int>(r.length));
            hb_buffer_set_direction(buffer,
                                    (r.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer, scripts[r.start]);
            hb_buffer_set_language(buffer, hbLanguage);
            hb_shape(f->font, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            const std::span<const hb_glyph_info_t> info(infos, count);
            const std::span<const hb_glyph_position_t> pos(
                hb_buffer_get_glyph_positions(buffer, nullptr), count);
            for (std::size_t g = 0; g < info.size(); ++g) {
                ShapedGlyph glyph;
                glyph.glyphId = info[g].codepoint;
                glyph.face = faceOf[r.start];
                glyph.cluster = info[g].cluster;
                // Positions are in 64ths of a pixel, so an advance of 640 moves the pen by 10. The
                // offset shifts this glyph only. Right-to-left runs also come back in visual
                // order, so the pen runs from left to right throughout.
                glyph.x = pen + static_cast<float>(pos[g].x_offset) / 64.0f;
                glyph.y = static_cast<float>(pos[g].y_offset) / 64.0f;
                pen += static_cast<float>(pos[g].x_advance) / 64.0f;
                if (glyph.glyphId == 0) {
                    ++line.missingGlyphs;
                }
                line.glyphs.push_back(glyph);
            }
        }
        hb_buffer_destroy(buffer);
        line.width = pen;
        return line;
    }

    // Shapes the text in full. Kerning and joining make widths of parts differ from the width of
    // the whole, so Wrap measures each candidate line from its start instead of adding up words.
    float Width(std::span<const std::uint32_t> text, std::string_view role, int pixelSize) {
        return Shape(EncodeUtf8(text), role, pixelSize).width;
    }

    // Greedy: each line takes words while they fit; spaces at a break are dropped.
    void Wrap(const std::vector<std::uint32_t>& text, std::string_view role, int pixelSize,
              float room, std::vector<std::string>& out) {
        const std::span<const std::uint32_t> all(text);
        auto trimmed = [&](std::size_t from, std::size_t to) {
            while (to > from && IsSpace(text[to - 1])) {
                --to;
            }
            return all.subspan(from, to - from);
        };
        // From lineStart to lineEnd lie the words that fit; i is where the next one starts. With
        // room for five equal letters, "aa bb cc" takes "aa " and "bb ", fails with "cc", emits
        // "aa bb" and goes on at index 6.
        std::size_t lineStart = 0;
        std::size_t lineEnd = 0;  // the end of the words that fit so far
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t wordEnd = i + 1;
            while (wordEnd < text.size() && !SoftBreakBefore(text, wordEnd)) {
                ++wordEnd;
            }
            // Measured without trailing spaces, so a space after the last word cannot push it to
            // the next line.
            if (Width(trimmed(lineStart, wordEnd), role, pixelSize) <= room) {
                lineEnd = wordEnd;
                i = wordEnd;
                continue;
            }
            // The word that did not fit is not consumed: i goes back to the new line start and it
            // is measured again there.
            if (lineEnd > lineStart) {
                out.push_back(EncodeUtf8(trimmed(lineStart, lineEnd)));
                lineStart = lineEnd;
                while (lineStart < text.size() && IsSpace(text[lineStart])) {
                    ++lineStart;
                }
                lineEnd = lineStart;
                i = lineStart;
                continue;
            }
            // One word wider than the line: split it where a cluster starts.
            std::size_t cut = wordEnd;
            // Looks for the first cluster start at which the piece before it is too wide, then
            // steps back to the last one that fits. With letters of 10 pixels and room for 35, k
            // stops at 4 and the cut is 3. When no such point is found the word goes out whole.
            for (std::size_t k = lineStart + 1; k < wordEnd; ++k) {
                if (HardBreakBefore(text, k) &&
                    Width(all.subspan(lineStart, k - lineStart), role, pixelSize) > room) {
                    // At least one character is taken even when the room is narrower than that, or
                    // the outer loop would never end.
                    cut = std::max(k - 1, lineStart + 1);
                    while (cut > lineStart + 1 && !HardBreakBefore(text, cut)) {
                        --cut;
                    }
                    break;
                }
            }
            out.push_back(EncodeUtf8(trimmed(lineStart, cut)));
            lineStart = cut;
            lineEnd = cut;
            i = cut;
        }
        // The loop emits a line only when something fails to fit, so the last words are still
        // pending here.
        if (lineStart < text.size()) {
            out.push_back(EncodeUtf8(trimmed(lineStart, text.size())));
        }
    }

    // Keeps the log prefix of the public class for lines written from here.
    static constexpr std::string_view kLogClass = SdlTextShaper::kLogClass;
};

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

// Constructor and destructor stand below Impl because creating and deleting it need the complete
// type.
SdlTextShaper::SdlTextShaper() : impl_(std::make_unique<Impl>()) {}
SdlTextShaper::~SdlTextShaper() = default;

bool SdlTextShaper::Open(std::vector<std::filesystem::path> folders) {
    // Calling Open again keeps the library and the faces already loaded and only replaces the
    // folders. After a failure the handle is null, which is what IsOpen tests.
    if (impl_->library == nullptr && FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
        ORB_ERROR("FreeType could not start");
        return false;
    }
    if (folders.empty()) {
        for (const std::string_view folder : FontTable::Folders()) {
            folders.emplace_back(folder);
        }
    }
    impl_->folders = std::move(folders);
    // The Latin face is loaded right away as a test that fonts are installed; the others wait
    // until a text needs them.
    const int latin = impl_->SlotOf(FontTable::Face(FontScript::Latin, false));
    if (impl_->Load(latin) == nullptr) {
        ORB_ERROR("no Latin face; texts cannot be drawn");
        return false;
    }
    return true;
}

// Tells only that FreeType has started. Whether the Latin face was found is known from the result
// of Open.
bool SdlTextShaper::IsOpen() const {
    return impl_->library != nullptr;
}

// Loaded faces and glyph bitmaps stay usable, as they are stored by slot and not by language.
// Widths and pictures kept by callers do not, and dropping them is up to the caller.
void SdlTextShaper::SetLanguage(int number) {
    impl_->language = number;
}

int SdlTextShaper::language() const {
    return impl_->language;
}

ShapedLine SdlTextShaper::ShapeLine(std::string_view utf8, std::string_view role, int pixelSize) {
    if (!IsOpen() || pixelSize <= 0) {
        return {};
    }
    return impl_->Shape(utf8, role, pixelSize);
}

std::vector<std::string> SdlTextShaper::WrapLines(std::string_view utf8, std::string_view role,
                                                  int pixelSize, int wrapPixels) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // With "<=" a text that ends in a newline yields a last empty line: for "a\n" the second round
    // starts at 2, equal to the size, and adds "".
    while (start <= utf8.size()) {
        const std::size_t end = utf8.find('\n', start);
        const std::string_view paragraph = utf8.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::size_t before = out.size();
        if (wrapPixels > 0 && IsOpen() && pixelSize > 0 && !paragraph.empty()) {
            impl_->Wrap(DecodeUtf8(paragraph), role, pixelSize, static_cast<float>(wrapPixels),
                        out);
        }
        // Nothing was wrapped, because wrapping is off or the paragraph is empty. It goes out as
        // it is, so blank lines keep their place.
        if (out.size() == before) {
            out.emplace_back(paragraph);
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return out;
}

TextImage SdlTextShaper::Render(std::string_view utf8, std::string_view role, int pixelSize,
                                TextAlign align, int outlinePixels, int wrapPixels) {
    TextImage image;
    if (!IsOpen() || pixelSize <= 0 || utf8.empty()) {
        return image;
    }
    std::vector<ShapedLine> lines;
    for (const std::string& text : WrapLines(utf8, role, pixelSize, wrapPixels)) {
        lines.push_back(impl_->Shape(text, role, pixelSize));
    }
    // Room for the outline plus one pixel for rounding and soft edges. A widest line of 100.4 with
    // an outline of 2 gives 101 + 2 * 3 = 107 pixels.
    const int pad = std::max(outlinePixels, 0) + 1;
    float widest = 0.0f;
    float height = 0.0f;
    for (const ShapedLine& l : lines) {
        widest = std::max(widest, l.width);
        height += l.ascent + l.descent;
        image.missingGlyphs += l.missingGlyphs;
    }
    image.width = static_cast<int>(std::ceil(widest)) + 2 * pad;
    image.height = static_cast<int>(std::ceil(height)) + 2 * pad;
    image.fill.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    auto baseline = static_cast<float>(pad);
    for (const ShapedLine& l : lines) {
        // Each line moves down by its own ascent and descent, so a tall fallback face makes room
        // for itself in that line only.
        baseline += l.ascent;
        auto left = static_cast<float>(pad);
        // Lines are aligned against the widest line of this text, not against the wrap width: a
        // line of 60 under one of 100 is centred by moving it 20 to the right.
        if (align == TextAlign::Center) {
            left += (widest - l.width) / 2.0f;
        } else if (align == TextAlign::Right) {
            left += widest - l.width;
        }
        for (const ShapedGlyph& g : l.glyphs) {
            const GlyphBitmap& bitmap = impl_->Glyph(g.face, pixelSize, g.glyphId);
            // Glyph offsets and the bitmap top count upwards while image rows count down, so both
            // are subtracted: a baseline at 30 and a top of 22 start the bitmap in row 8.
            const int x0 = static_cast<int>(std::lround(left + g.x)) + bitmap.left;
            const int y0 = static_cast<int>(std::lround(baseline - g.y)) - bitmap.top;
            for (int y = 0; y < bitmap.height; ++y) {
                const int ty = y0 + y;
                // A glyph may reach beyond its advance or the face's metrics; what falls outside
                // the picture is cut off.
                if (ty < 0 || ty >= image.height) {
                    continue;
                }
                for (int x = 0; x < bitmap.width; ++x) {
                    const int tx = x0 + x;
                    if (tx < 0 || tx >= image.width) {
                        continue;
                    }
                    // The larger coverage wins instead of the sum, so overlapping glyphs neither
                    // overflow the byte nor show a darker seam.
                    std::uint8_t& out = image.fill[static_cast<std::size_t>(ty) * image.width + tx];
                    out = std::max(out, bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width +
                                                      static_cast<std::size_t>(x)]);
                }
            }
        }
        baseline += l.descent;
    }
    if (outlinePixels > 0) {
        // The outline is the glyphs grown by a disc of the outline's radius.
        image.outline.assign(image.fill.size(), 0);
        const int r = outlinePixels;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                std::uint8_t best = 0;
                // Full coverage cannot be exceeded, so the search ends early inside and close to
                // the glyphs. The work for a pixel grows with the square of the radius.
                for (int dy = -r; dy <= r && best < 255; ++dy) {
                    const int sy = y + dy;
                    if (sy < 0 || sy >= image.height) {
                        continue;
                    }
                    for (int dx = -r; dx <= r; ++dx) {
                        const int sx = x + dx;
                        // The extra r rounds the disc to whole pixels. For r = 2 the limit is 6:
                        // offset (2, 1) with 5 is inside, (2, 2) with 8 is not.
                        if (sx < 0 || sx >= image.width || dx * dx + dy * dy > r * r + r) {
                            continue;
                        }
                        best = std::max(
                            best, image.fill[static_cast<std::size_t>(sy) * image.width + sx]);
                    }
                }
                image.outline[static_cast<std::size_t>(y) * image.width + x] = best;
            }
        }
    }
    return image;
}

SurfacePtr SdlTextShaper::RenderSurface(std::string_view utf8, std::string_view role, int pixelSize,
                                        TextColor color, TextAlign align, int outlinePixels,
                                        TextColor outlineColor, int wrapPixels) {
    const TextImage image = Render(utf8, role, pixelSize, align, outlinePixels, wrapPixels);
    if (image.width <= 0 || image.height <= 0) {
        return nullptr;
    }
    // This format puts the bytes in the order red, green, blue, alpha on every platform, which the
    // indexes 0 to 3 below rely on.
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        ORB_ERROR(std::string("cannot make a text surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_LockSurface(surface.get());
    const std::span<std::uint8_t> pixels(static_cast<std::uint8_t*>(surface->pixels),
                                         static_cast<std::size_t>(surface->pitch) * image.height);
    auto unit = [](std::uint8_t v) { return static_cast<float>(v) / 255.0f; };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
            const float fa = unit(image.fill[i]) * unit(color.a);
            const float oa =
                image.outline.empty() ? 0.0f : unit(image.outline[i]) * unit(outlineColor.a);
            // Fill over outline: with fa = 0.5 and oa = 1 the pixel is opaque and takes half of
            // each colour. Without an outline oa is 0 and the fill stands alone.
            const float a = fa + oa * (1.0f - fa);
            const std::span<std::uint8_t> p = pixels.subspan(
                static_cast<std::size_t>(y) * surface->pitch + static_cast<std::size_t>(x) * 4, 4);
            // Empty pixels keep the fill colour under zero alpha, so that smooth scaling does not
            // pull black into the edges. Leaving early also avoids the division by zero in mix.
            if (a <= 0.0f) {
                p[0] = color.r;
                p[1] = color.g;
                p[2] = color.b;
                p[3] = 0;
                continue;
            }
            // Dividing by the joint alpha gives straight colour, as SDL's blend mode expects;
            // otherwise soft edges would be darkened twice.
            auto mix = [&](std::uint8_t f, std::uint8_t o) {
                return static_cast<std::uint8_t>(std::lround(
                    (static_cast<float>(f) * fa + static_cast<float>(o) * oa * (1.0f - fa)) / a));
            };
            p[0] = mix(color.r, outlineColor.r);
            p[1] = mix(color.g, outlineColor.g);
            p[2] = mix(color.b, outlineColor.b);
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    SDL_UnlockSurface(surface.get());
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    return surface;
}

// Takes the slot stored in a shaped glyph. A face that has not been opened shows index -1.
std::string SdlTextShaper::FaceName(int face) const {
    if (face < 0 || static_cast<std::size_t>(face) >= impl_->faces.size()) {
        return {};
    }
    const Impl::LoadedFace& f = impl_->faces[static_cast<std::size_t>(face)];
    return std::string(f.fontFace->familyName) + (f.fontFace->bold ? " Bold" : "") + " (" +
           std::string(f.fontFace->file) + " #" + std::to_string(f.resolvedIndex) + ")";
}

// Opens the face if need be, so the first call may read from disk and log.
int SdlTextShaper::ResolvedIndex(const FontFace& face) {
    if (!IsOpen()) {
        return -1;
    }
    const Impl::LoadedFace* f = impl_->Load(impl_->SlotOf(face));
    return f != nullptr ? f->resolvedIndex : -1;
}

}  // namespace orbalune::platform
