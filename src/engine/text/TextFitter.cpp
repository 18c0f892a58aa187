/*
 * Fits a text into a box by trying sizes from the meant one downwards until the broken lines suit
 * both width and height. Fit first tries the text as a single line, then cuts it into paragraphs
 * and pieces, measures the pieces once, and lays them out greedily at each size with scaled
 * widths. A layout that passes is measured again line by line before it is accepted. If no size
 * down to the floor passes, overlong pieces are cut and the result is marked as not fitting.
 * Layout wraps Fit with a cache kept in the visual itself.
 */
#include "engine/text/TextFitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/text/ITextMeasure.h"
#include "engine/text/Utf8.h"

namespace orbalune::engine {

namespace {

bool IsSpace(std::uint32_t cp) {
    return cp == 0x20 || cp == 0x3000 || cp == 0x09;
}

// A stretch between two break points: its letters, then the spaces a break would drop.
struct Piece {
    // Half-open offsets into the paragraph's text, with start <= bodyEnd <= end; the spaces lie
    // from bodyEnd to end. `body` decides whether the piece fits as the last on a line, `full` how
    // far the next piece is pushed along.
    std::size_t start = 0;
    std::size_t bodyEnd = 0;
    std::size_t end = 0;
    float body = 0.0f;  // widths at the meant size
    float full = 0.0f;
};

struct Paragraph {
    std::vector<std::uint32_t> text;
    std::vector<Piece> pieces;
};

// Lines sharp enough: a shaped width over the box by this little share still fits (rounding).
constexpr float kSlack = 1.002f;
// Each step down shrinks the size by this share.
constexpr float kStep = 0.97f;

}  // namespace

float TextFitter::FloorOf(float size, float share) {
    // With a share of 0.75, size 40 gives 30. Size 28 gives 24, as 21 would be under the readable
    // minimum, and size 20 stays at 20.
    return std::max(size * std::clamp(share, 0.0f, 1.0f), std::min(size, kMinReadableSize));
}

TextFitResult TextFitter::Fit(const TextFitRequest& request, ITextMeasure& measure) {
    TextFitResult result;
    result.size = request.size;
    const std::string_view all = request.text;
    // Without a box, a positive size or any text there is nothing to fit: the text goes back
    // unchanged, unmeasured, with its line feeds counted.
    if (request.box.x <= 0.0f || request.size <= 0.0f || all.empty()) {
        result.text = std::string(all);
        result.lines = 1 + static_cast<int>(std::ranges::count(all, '\n'));
        return result;
    }
    // A floor above the meant size would make the text grow, so it is capped there. The check
    // above guarantees a positive size, which keeps the clamp's bounds in order.
    const float floor = std::clamp(request.floor, 0.0f, request.size);
    const auto room = [&](float size) {
        // The outline takes room on both sides and shrinks with the text: a box 200 wide with a
        // share of 0.1 leaves 192 at size 40.
        return request.box.x - 2.0f * request.outlineShare * size;
    };
    // The lines the box's height holds; a line feed of the text itself always gets its line.
    const auto allowedLines = [&](float size, int paragraphs) {
        if (!request.wrap) {
            return paragraphs;
        }
        const float height = measure.LineHeight(request.role, size);
        // The small addition keeps a box of exactly two lines from being rounded down to one.
        // Smaller sizes can earn more lines: with a line height of 1.36 ems, a height of 100 holds
        // one line at size 40 (54.4 each) and two at size 36 (48.96 each).
        const int byHeight =
            height > 0.0f ? static_cast<int>(std::floor(request.box.y / height + 0.01f)) : 1;
        int lines = std::max(paragraphs, byHeight);
        // A limit below the number of paragraphs is raised to it, since line feeds in the text are
        // not removed.
        if (request.maxLines > 0) {
            lines = std::min(lines, std::max(request.maxLines, paragraphs));
        }
        return lines;
    };
    // Most texts fit as they are: one line, measured once.
    if (all.find('\n') == std::string_view::npos) {
        // Height is not tested here, because one line is allowed however low the box is.
        const float width = measure.Width(all, request.role, request.size);
        if (width <= room(request.size) * kSlack) {
            result.text = std::string(all);
            result.width = width + 2.0f * request.outlineShare * request.size;
            return result;
        }
    }

    // Paragraphs at line feeds, each cut into pieces at its break points, measured once at the
    // meant size (widths grow in step with size).
    std::vector<Paragraph> paragraphs;
    // `<=` lets a final line feed open an empty last paragraph: for "a\n" the second round starts
    // at 2, the text's size, and yields no code points.
    for (std::size_t at = 0; at <= all.size();) {
        const std::size_t end = std::min(all.find('\n', at), all.size());
        Paragraph p;
        p.text = DecodeUtf8(all.substr(at, end - at));
        const std::span<const std::uint32_t> cps(p.text);
        std::vector<bool> breaks;
        if (request.wrap) {
            breaks = breaker_.Breaks(cps, measure.LanguageTag());
        } else {
            breaks.assign(p.text.size(), false);
        }
        for (std::size_t i = 0; i < p.text.size();) {
            Piece piece;
            piece.start = i;
            std::size_t j = i + 1;
            // For "go on" with a break at 3, the first piece has start 0, bodyEnd 2 and end 3, and
            // the second runs from 3 to 5.
            while (j < p.text.size() && !breaks[j]) {
                ++j;
            }
            piece.end = j;
            piece.bodyEnd = j;
            // A piece made of spaces alone ends up with an empty body.
            while (piece.bodyEnd > piece.start && IsSpace(p.text[piece.bodyEnd - 1])) {
                --piece.bodyEnd;
            }
            piece.body = measure.Width(EncodeUtf8(cps.subspan(i, piece.bodyEnd - i)), request.role,
                                       request.size);
            piece.full =
                piece.bodyEnd == piece.end
                    ? piece.body
                    : measure.Width(EncodeUtf8(cps.subspan(i, j - i)), request.role, request.size);
            p.pieces.push_back(piece);
            i = j;
        }
        paragraphs.push_back(std::move(p));
        at = end + 1;
    }

    // Greedy lines at one size; false when a piece alone is wider than the line (cut is false)
    // or, with cut, never: such a piece is split where a cluster starts.
    struct Line {
        // Points into `paragraphs`, which must not change once the first layout has run.
        const Paragraph* paragraph;
        std::size_t start;
        std::size_t end;
    };
    std::vector<Line> lines;
    // Refills `lines` from scratch on each call, so they belong to the latest size tried.
    const auto layout = [&](float size, bool cut) {
        lines.clear();
        // Pieces were measured at the meant size: going from 40 to 30 makes this 0.75, and a piece
        // 80 wide counts as 60.
        const float k = size / request.size;
        const float width = room(size) * kSlack;
        bool ok = true;
        for (const Paragraph& p : paragraphs) {
            if (p.pieces.empty()) {
                // An empty paragraph still takes up a line.
                lines.push_back({&p, 0, 0});
                continue;
            }
            std::size_t lineStart = p.pieces.front().start;
            std::size_t lineEnd = lineStart;  // end of the letters placed
            float placed = 0.0f;              // width with the spaces after the last piece
            bool empty = true;
            for (const Piece& piece : p.pieces) {
                const float body = piece.body * k;
                // The piece's own trailing spaces are left out of the test. In a width of 100,
                // with 60 placed, a body of 40 still fits even if its space then brings `placed`
                // to 105; the next piece simply starts a new line.
                if (!empty && placed + body <= width) {
                    lineEnd = piece.bodyEnd;
                    placed += piece.full * k;
                    continue;
                }
                if (!empty) {
                    lines.push_back({&p, lineStart, lineEnd});
                }
                lineStart = piece.start;
                if (body > width) {
                    if (!cut) {
                        ok = false;
                    } else {
                        // Cut the piece where clusters start, as much per line as fits.
                        const std::span<const std::uint32_t> cps(p.text);
                        std::size_t from = piece.start;
                        while (from < piece.bodyEnd) {
                            // Starting one code point ahead makes each round advance, however
                            // narrow the line is.
                            std::size_t to = from + 1;
                            for (std::size_t t = from + 1; t <= piece.bodyEnd; ++t) {
                                // Places inside a cluster are passed over, but the end of the body
                                // is accepted without asking.
                                if (t < piece.bodyEnd && !LineBreaker::ClusterStart(cps, t)) {
                                    continue;
                                }
                                if (measure.Width(EncodeUtf8(cps.subspan(from, t - from)),
                                                  request.role, size) > width &&
                                    to > from + 1) {
                                    break;
                                }
                                to = t;
                            }
                            // The last stretch is not pushed as a line: it stays open so that the
                            // following pieces can join it.
                            if (to >= piece.bodyEnd) {
                                break;
                            }
                            lines.push_back({&p, from, to});
                            from = to;
                        }
                        lineStart = from;
                    }
                }
                lineEnd = piece.bodyEnd;
                // After a cut the line begins inside the piece, so its stored width no longer
                // applies. The rest is measured with its spaces at the current size and needs no
                // scaling.
                placed =
                    lineStart == piece.start
                        ? piece.full * k
                        : measure.Width(EncodeUtf8(std::span<const std::uint32_t>(p.text).subspan(
                                            lineStart, piece.end - lineStart)),
                                        request.role, size);
                empty = false;
            }
            // Lines are pushed when the next one starts, so the paragraph's last line is still
            // open here.
            lines.push_back({&p, lineStart, lineEnd});
        }
        return ok;
    };
    const auto lineText = [](const Line& l) {
        return EncodeUtf8(
            std::span<const std::uint32_t>(l.paragraph->text).subspan(l.start, l.end - l.start));
    };
    // Builds the result from the current `lines`, so it must follow the layout made at the same
    // size. The reported width is that of the widest line plus the outline on both sides.
    const auto finish = [&](float size, bool fits) {
        result.size = size;
        result.fits = fits;
        result.lines = static_cast<int>(lines.size());
        result.text.clear();
        result.width = 0.0f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string text = lineText(lines[i]);
            result.width = std::max(result.width, measure.Width(text, request.role, size));
            if (i > 0) {
                result.text += '\n';
            }
            result.text += text;
        }
        result.width += 2.0f * request.outlineShare * size;
        return result;
    };

    const int paragraphCount = static_cast<int>(paragraphs.size());
    // From 40 with a floor of 30 the sizes run 40, 38.8, 37.6 and so on; the ninth step gives
    // about 30.4, and the tenth is held at exactly 30.
    for (float size = request.size;; size = std::max(size * kStep, floor)) {
        if (layout(size, false) &&
            static_cast<int>(lines.size()) <= allowedLines(size, paragraphCount)) {
            // The pieces' widths are a sum; the lines as shaped are the test.
            const float width = room(size) * kSlack;
            // Shaping across piece borders, such as kerning, can make a joined line wider than the
            // sum of its parts.
            const bool shapedFit = std::ranges::all_of(lines, [&](const Line& l) {
                return measure.Width(lineText(l), request.role, size) <= width;
            });
            if (shapedFit) {
                return finish(size, true);
            }
        }
        // Tested after the attempt, so the floor size itself is tried before giving up.
        if (size <= floor) {
            break;
        }
    }
    // The cut layout may hold more lines than the box's height allows, and the result reports
    // `fits` as false in either case.
    layout(floor, true);
    return finish(floor, false);
}

// The returned reference points into the visual's own cache, so the next new layout of that visual
// overwrites it.
const TextFitResult& TextFitter::Layout(const TextVisual& visual, Vec2 box, ITextMeasure& measure) {
    TextLayoutCache& c = visual.layout;
    // Floats are compared exactly, so the slightest change of size or box lays the text out again.
    // The measure is matched by address and generation, which catches a changed language or font
    // in the same object.
    if (c.valid && c.text == visual.text && c.role == visual.fontRole &&
        c.fontSize == visual.fontSize && c.box.x == box.x && c.box.y == box.y &&
        c.outlineWidth == visual.outlineWidth && c.wrap == visual.wrap &&
        c.floorShare == visual.floorShare && c.maxLines == visual.maxLines &&
        c.measure == &measure && c.generation == measure.Generation()) {
        return c.result;
    }
    TextFitRequest request;
    request.text = visual.text;
    request.role = visual.fontRole;
    request.box = box;
    request.size = visual.fontSize;
    request.floor = FloorOf(visual.fontSize, visual.floorShare);
    // At 0.5 the two sides together already take a full text size from the box's width.
    request.outlineShare = std::clamp(visual.outlineWidth, 0.0f, 0.5f);
    request.wrap = visual.wrap;
    request.maxLines = visual.maxLines;
    c.result = Fit(request, measure);
    c.valid = true;
    c.text = visual.text;
    c.role = visual.fontRole;
    c.fontSize = visual.fontSize;
    c.box = box;
    // Stored as given, not as clamped for the request, because the check above compares it with
    // the visual's raw value; a clamped copy of 0.8 would never match.
    c.outlineWidth = visual.outlineWidth;
    c.wrap = visual.wrap;
    c.floorShare = visual.floorShare;
    c.maxLines = visual.maxLines;
    c.measure = &measure;
    c.generation = measure.Generation();
    return c.result;
}

}  // namespace orbalune::engine
