/*
 * Converts between UTF-8 bytes and code points in both directions. DecodeUtf8 walks the bytes from
 * the front, picks the sequence length from the lead byte and puts U+FFFD where a sequence is
 * broken. EncodeUtf8 goes the other way and leaves the bytes of each code point to AppendUtf8. No
 * state is kept between calls.
 */
#include "engine/text/Utf8.h"

namespace orbalune::engine {

std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    // A code point takes at least one byte, so the byte count is enough room for the result.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1FU;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0FU;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07U;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);  // cut short at the end
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each following byte adds six low bits: E2 82 AC starts at 0x2, becomes 0x82 and ends
            // as 0x20AC.
            cp = (cp << 6U) | (next & 0x3FU);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a start: C3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // 0xE9 becomes C3 A9: the upper bits go into the lead byte, the low six into the second.
        out += static_cast<char>(0xC0 | (cp >> 6U));
        out += static_cast<char>(0x80 | (cp & 0x3FU));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12U));
        out += static_cast<char>(0x80 | ((cp >> 6U) & 0x3FU));
        out += static_cast<char>(0x80 | (cp & 0x3FU));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18U));
        out += static_cast<char>(0x80 | ((cp >> 12U) & 0x3FU));
        out += static_cast<char>(0x80 | ((cp >> 6U) & 0x3FU));
        out += static_cast<char>(0x80 | (cp & 0x3FU));
    }
}

std::string EncodeUtf8(std::span<const std::uint32_t> text) {
    std::string out;
    out.reserve(text.size());
    for (const std::uint32_t cp : text) {
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace orbalune::engine
