/*
 * Finds the places where text may be broken, working on code points while ICU works on UTF-16
 * units. Breaks fetches a cached pair of ICU iterators for the language, marks their boundaries by
 * unit, and maps these back to code points before applying its own katakana and word rules. If ICU
 * gives no line iterator, a simple rule on spaces and ideographs takes over. ClusterStart is
 * independent of all this and looks at just two neighbouring code points. The cached iterators are
 * changed by each Breaks call, so calls on one object must not overlap.
 */
#include "engine/text/LineBreaker.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <map>
#include <string>

namespace orbalune::engine {

namespace {

bool IsSpace(std::uint32_t cp) {
    return cp == 0x20 || cp == 0x3000 || cp == 0x09;
}

bool IsKatakana(std::uint32_t cp) {
    // The ranges include the prolonged sound mark 0x30FC, the middle dot 0x30FB and the half-width
    // forms, so these do not open a break inside a run either.
    return (cp >= 0x30A0 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) ||
           (cp >= 0xFF66 && cp <= 0xFF9F);
}

// Scripts written without spaces between words, where a word boundary must back a break.
bool IsCjk(std::uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
           (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Closing marks a line must not start with, for when no break rules could be loaded.
bool IsClosing(std::uint32_t cp) {
    switch (cp) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x3015:
        case 0x30FC:
        case 0x3005:
        case 0x309D:
        case 0x309E:
        case 0x2026:
        case 0x30FB:
        case 0xFF1A:
        case 0xFF1B:
        case 0x0021:
        case 0x003F:
        case 0x002E:
        case 0x002C:
            return true;
        default:
            return false;
    }
}

// Either pointer may be null when ICU could not make that iterator; Breaks checks them separately.
struct Iterators {
    std::unique_ptr<icu::BreakIterator> line;
    std::unique_ptr<icu::BreakIterator> word;
};

}  // namespace

struct LineBreaker::Impl {
    // The transparent comparison lets a string_view be looked up without building a string. Map
    // nodes do not move, so a reference returned by For survives later insertions.
    std::map<std::string, Iterators, std::less<>> byTag;

    Iterators& For(std::string_view tag) {
        if (const auto it = byTag.find(tag); it != byTag.end()) {
            return it->second;
        }
        std::string name(tag);
        // The prefix test also takes in longer tags such as "zh-Hant".
        const bool cjk = tag.starts_with("ja") || tag.starts_with("zh");
        // Strict: no line starts with a small kana or a prolonged sound mark.
        const icu::Locale lineLocale((name + (cjk ? "@lb=strict" : "")).c_str());
        const icu::Locale wordLocale(name.c_str());
        Iterators made;
        UErrorCode status = U_ZERO_ERROR;
        made.line.reset(icu::BreakIterator::createLineInstance(lineLocale, status));
        if (U_FAILURE(status) != 0) {
            made.line.reset();
        }
        // ICU functions do nothing when handed a failed status, so without this reset a failed
        // line iterator would cost the word iterator too.
        status = U_ZERO_ERROR;
        made.word.reset(icu::BreakIterator::createWordInstance(wordLocale, status));
        if (U_FAILURE(status) != 0) {
            made.word.reset();
        }
        // A pair with null members is cached as well, so a failed load is not tried again for that
        // tag.
        return byTag.emplace(std::move(name), std::move(made)).first->second;
    }
};

LineBreaker::LineBreaker() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs to delete it.
LineBreaker::~LineBreaker() = default;

std::vector<bool> LineBreaker::Breaks(std::span<const std::uint32_t> text,
                                      std::string_view languageTag) {
    const std::size_t n = text.size();
    std::vector<bool> out(n, false);
    if (n < 2) {
        return out;
    }
    // UTF-16 for ICU, with the code point each unit belongs to.
    icu::UnicodeString units;
    std::vector<std::size_t> unitStarts;  // code point i starts at unit unitStarts[i]
    unitStarts.reserve(n + 1);
    for (const std::uint32_t cp : text) {
        // A code point above 0xFFFF takes two units: for 0x1F600 followed by 'a' the starts are 0
        // and 2, and the closing entry is 3.
        unitStarts.push_back(static_cast<std::size_t>(units.length()));
        units.append(static_cast<UChar32>(cp));
    }
    unitStarts.push_back(static_cast<std::size_t>(units.length()));

    Iterators& it = impl_->For(languageTag);
    // One entry more than there are units, because ICU also reports the end of the text as a
    // boundary.
    std::vector<bool> lineAt(static_cast<std::size_t>(units.length()) + 1, false);
    std::vector<bool> wordAt(lineAt.size(), false);
    const auto mark = [&units](icu::BreakIterator* iterator, std::vector<bool>& at) {
        if (iterator == nullptr) {
            return false;
        }
        iterator->setText(units);
        for (std::int32_t p = iterator->first(); p != icu::BreakIterator::DONE;
             p = iterator->next()) {
            at[static_cast<std::size_t>(p)] = true;
        }
        return true;
    };
    const bool haveLine = mark(it.line.get(), lineAt);
    const bool haveWord = mark(it.word.get(), wordAt);

    for (std::size_t i = 1; i < n; ++i) {
        const std::uint32_t prev = text[i - 1];
        const std::uint32_t cp = text[i];
        const std::size_t u = unitStarts[i];
        // Comes before both rule sets, so neither can split a katakana run.
        if (IsKatakana(prev) && IsKatakana(cp)) {
            continue;
        }
        if (!haveLine) {
            // No rules could be loaded: spaces, and between ideographs where no closing mark
            // follows.
            out[i] =
                !IsSpace(cp) &&
                (IsSpace(prev) || ((IsCjk(cp) || IsCjk(prev)) && !IsClosing(cp) && !IsSpace(prev)));
            continue;
        }
        bool breakable = lineAt[u];
        // The word test can remove a line break but not add one. Two ideographs of one dictionary
        // word may be breakable in lineAt, yet wordAt is false between them and they stay
        // together. After a space, or with no CJK neighbour, the line rules decide alone.
        if (breakable && haveWord && (IsCjk(prev) || IsCjk(cp)) && !IsSpace(prev)) {
            breakable = wordAt[u];
        }
        out[i] = breakable;
    }
    return out;
}

bool LineBreaker::ClusterStart(std::span<const std::uint32_t> text, std::size_t i) {
    if (i == 0 || i >= text.size()) {
        // Index 0 counts as a start even in an empty text; an index at or past the end does not.
        return i == 0;
    }
    const auto category = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(text[i])));
    const bool mark = category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK ||
                      category == U_ENCLOSING_MARK;
    const std::uint32_t prev = text[i - 1];
    // These vowels are written before the consonant they belong to, so a cut right after one would
    // strand it: with 0x0E40 then 0x0E01, index 1 is no start.
    const bool thaiLeadingVowel = prev >= 0x0E40 && prev <= 0x0E44;
    return !mark && prev != 0x094D && prev != 0x200D && text[i] != 0x200D && !thaiLeadingVowel;
}

}  // namespace orbalune::engine
