/*
 * Lays out the texts of the given node trees in each requested language and records whether they
 * fit, then lists the string rows that no visited text showed. Run selects a language, lets the
 * windows refresh and sends one Walker through the roots; the Walker appends entries to the report
 * and gathers the rows seen across all languages. Texts set by code carry no row number, so
 * RowOfText finds their row by comparing the fixed parts of each row with the finished text. The
 * language must be set before the refresh, and both before the walk, because the Walker reads the
 * string table and the nodes as they stand.
 */
#include "ui/TextFitCheck.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/scene/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/text/ITextMeasure.h"
#include "engine/text/TextFitter.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizingText.h"

namespace orbalune {

namespace {

// The node's rect size, its parents' sizes worked out up to the canvas.
engine::Vec2 BoxOf(const engine::Node& node) {
    if (!node.rect) {
        return {};
    }
    engine::Vec2 parentSize{};
    if (const engine::Node* parent = node.parent(); parent != nullptr) {
        // The recursion ends at the first ancestor without a rect: a Canvas there supplies its
        // size, and anything else leaves the parent size at 0 by 0.
        if (parent->rect) {
            parentSize = BoxOf(*parent);
        } else if (const auto* canvas = parent->GetComponent<engine::Canvas>()) {
            parentSize = canvas->canvasSize();
        }
    }
    return node.rect->SizeIn(parentSize);
}

// The fixed pieces of a row's text around its {n} placeholders.
std::vector<std::string_view> FixedPieces(std::string_view row) {
    // There is one piece more than there are placeholders, and a piece may be empty: "Level {0} of
    // {1}" gives "Level ", " of " and "". The pieces are views into the row, which must outlive
    // them.
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = row.find('{', from);
        const std::size_t close = open == std::string_view::npos ? open : row.find('}', open);
        // An opening brace that is never closed is no placeholder; the rest of the row stays fixed
        // text.
        if (close == std::string_view::npos) {
            pieces.push_back(row.substr(from));
            return pieces;
        }
        pieces.push_back(row.substr(from, open - from));
        from = close + 1;
    }
}

// A row's text alone, or as the head or tail of a line joined with a space or a line break
// ("Daily bonus in 03:12").
bool Contains(std::string_view text, std::string_view whole) {
    if (text == whole) {
        return true;
    }
    const auto joint = [](char c) { return c == ' ' || c == '\n'; };
    // The size test comes first, so the index of the joining character is in range. "Spin again
    // in" matches "Spin again in 01:00:00" but not "Spin again into", where no space or line break
    // follows.
    return (text.size() > whole.size() && text.starts_with(whole) && joint(text[whole.size()])) ||
           (text.size() > whole.size() && text.ends_with(whole) &&
            joint(text[text.size() - whole.size() - 1]));
}

// The first piece must open the text, the last must close it, and the others must appear in order
// between them. "Level 3 of 20" passes for "Level ", " of ", "".
bool FilledIn(std::string_view text, const std::vector<std::string_view>& pieces) {
    if (pieces.size() == 1) {
        return Contains(text, pieces.front());
    }
    // The length test keeps head and tail from sharing characters: "aba" starts with "ab" and ends
    // with "ba", yet is too short to hold both.
    if (!text.starts_with(pieces.front()) || !text.ends_with(pieces.back()) ||
        text.size() < pieces.front().size() + pieces.back().size()) {
        return false;
    }
    std::size_t at = pieces.front().size();
    const std::size_t end = text.size() - pieces.back().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        // Taking the leftmost match leaves the most text for the later pieces, so no possible
        // match is missed. The search is cut at end, so a middle piece cannot use characters of
        // the tail.
        const std::size_t found = text.substr(0, end).find(pieces[i], at);
        if (found == std::string_view::npos) {
            return false;
        }
        at = found + pieces[i].size();
    }
    return true;
}

// Language and out must be set before Walk. One Walker serves the whole run, so a row seen in a
// single language counts as shown.
struct Walker {
    Walker(const LanguageManager& languageManager, engine::ITextMeasure& textMeasure)
        : languages(languageManager), measure(textMeasure) {}

    const LanguageManager& languages;
    engine::ITextMeasure& measure;
    engine::TextFitter fitter;
    int language = 0;
    std::set<int> rowsShown;
    std::vector<TextFitEntry>* out = nullptr;

    void Walk(const engine::Node& node, std::string& path) {
        // One path buffer serves the whole walk: each node adds its name and cuts the path back to
        // this mark on leaving, so siblings and later roots start from the same prefix.
        const std::size_t mark = path.size();
        if (!path.empty()) {
            path += '/';
        }
        path += node.name;
        if (node.text && node.rect) {
            Visit(node, path);
        }
        for (std::size_t i = 0; i < node.childCount(); ++i) {
            Walk(*node.child(i), path);
        }
        path.resize(mark);
    }

    void Visit(const engine::Node& node, const std::string& path) {
        const engine::TextVisual& visual = *node.text;
        TextFitEntry entry;
        entry.language = language;
        entry.path = path;
        std::string role = visual.fontRole;
        entry.text = visual.text;
        // A bound text is taken from the string table, not from what the node shows at the moment.
        // A number past the end of the table keeps the node's own text but is still noted.
        if (const auto* localizing = node.GetComponent<LocalizingText>();
            localizing != nullptr && localizing->localizingIndex >= 0) {
            entry.row = localizing->localizingIndex;
            rowsShown.insert(entry.row);
            if (static_cast<std::size_t>(entry.row) < languages.gameString.size()) {
                entry.text = languages.gameString[static_cast<std::size_t>(entry.row)];
            }
            role = languages.IsThai() ? languages.m_oThaiFont : localizing->originalFont;
        } else if (const int row = TextFitCheck::RowOfText(entry.text, languages.gameString);
                   row >= 0) {
            // Set by code from a row: the row is shown in this box too.
            rowsShown.insert(row);
        }
        entry.box = BoxOf(node);
        // Checked after the row was noted, so a row in an empty or zero-width text still counts as
        // shown, though no entry is made.
        if (entry.text.empty() || entry.box.x <= 0.0f) {
            return;
        }
        entry.size = visual.fontSize;
        entry.floor = engine::TextFitter::FloorOf(visual.fontSize, visual.floorShare);
        engine::TextFitRequest request;
        request.text = entry.text;
        request.role = role;
        request.box = entry.box;
        request.size = entry.size;
        request.floor = entry.floor;
        request.outlineShare = std::clamp(visual.outlineWidth, 0.0f, 0.5f);
        request.wrap = visual.wrap;
        request.maxLines = visual.maxLines;
        entry.fit = fitter.Fit(request, measure);
        out->push_back(std::move(entry));
    }
};

}  // namespace

// The pointers lead into this report's entries and become invalid when that vector reallocates or
// the report is destroyed.
std::vector<const TextFitEntry*> TextFitReport::Failures() const {
    std::vector<const TextFitEntry*> failures;
    for (const TextFitEntry& e : entries) {
        if (!e.fit.fits) {
            failures.push_back(&e);
        }
    }
    return failures;
}

int TextFitCheck::RowOfText(std::string_view text, std::span<const std::string> rows) {
    if (text.empty()) {
        return -1;
    }
    int best = -1;
    std::size_t bestFixed = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::vector<std::string_view> pieces = FixedPieces(rows[row]);
        std::size_t fixed = 0;
        for (const std::string_view piece : pieces) {
            fixed += piece.size();
        }
        // The strict comparison needs at least one fixed character and lets the earlier row win a
        // tie. For "Spin again in 01:00:00", both "Spin" (4) and "Spin again in" (13) match, and
        // the longer one is returned.
        if (fixed > bestFixed && FilledIn(text, pieces)) {
            best = static_cast<int>(row);
            bestFixed = fixed;
        }
    }
    return best;
}

TextFitReport TextFitCheck::Run(std::span<const engine::Node* const> roots,
                                const LanguageManager& languages, engine::ITextMeasure& measure,
                                const Hooks& hooks, std::span<const int> languageNumbers) {
    TextFitReport report;
    // Declared outside the if because languageNumbers may view it for the rest of the run.
    std::vector<int> all(LanguageManager::kLanguageCount);
    std::iota(all.begin(), all.end(), 0);
    if (languageNumbers.empty()) {
        languageNumbers = all;
    }
    Walker walker(languages, measure);
    walker.out = &report.entries;
    // Nothing puts the former language back, so the last one in the list stays selected when Run
    // returns.
    for (const int language : languageNumbers) {
        if (hooks.setLanguage) {
            hooks.setLanguage(language);
        }
        if (hooks.refresh) {
            hooks.refresh();
        }
        walker.language = language;
        std::string path;
        for (const engine::Node* root : roots) {
            if (root != nullptr) {
                walker.Walk(*root, path);
            }
        }
    }
    report.rowCount = static_cast<int>(languages.gameString.size());
    for (int row = 0; row < report.rowCount; ++row) {
        if (!walker.rowsShown.contains(row)) {
            report.rowsWithoutBox.push_back(row);
        }
    }
    return report;
}

}  // namespace orbalune
