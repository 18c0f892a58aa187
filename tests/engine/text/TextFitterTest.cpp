/*
 * Checks where a line may break in several languages and which size and line breaks a text gets in
 * a box. The breaker tests turn the break flags into a string with bars and compare or search
 * that. The fitter tests use a measure in which a width is the number of code points times the
 * size, so the expected results can be worked out by hand. The last test goes through Layout,
 * which keeps its result in the visual.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Visuals.h"
#include "engine/text/ITextMeasure.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextFitter.h"
#include "engine/text/Utf8.h"

namespace orbalune::engine {
namespace {

// The text with a bar wherever a line may break.
std::string Marked(LineBreaker& breaker, std::string_view tag, std::string_view text) {
    const std::vector<std::uint32_t> cps = DecodeUtf8(text);
    const std::vector<bool> breaks = breaker.Breaks(cps, tag);
    std::string out;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // The flag at i speaks of the place before code point i, so the bar goes out ahead of the
        // character: in "Colour-blind" the flag of the b gives "Colour-|blind".
        if (breaks[i]) {
            out += '|';
        }
        AppendUtf8(out, cps[i]);
    }
    return out;
}

struct BreakCase {
    const char* tag;
    const char* text;
    const char* marked;
};

TEST(LineBreakerTest, BreaksWhereEachScriptAllows) {
    const std::vector<BreakCase> cases = {
        {"en", "Colour-blind mode", "Colour-|blind |mode"},
        {"ru", "Связаться с нами", "Связаться |с |нами"},
        {"id", "Bahasa Indonesia", "Bahasa |Indonesia"},
        // A katakana word stays whole.
        {"ja", "プライバシーポリシー", "プライバシーポリシー"},
        // Korean breaks at its spaces, not between syllables.
        {"ko", "버블을 다 썼어요!", "버블을 |다 |썼어요!"},
    };
    // One breaker goes through all the tags in turn, so the cases also cover the change from one
    // language to the next.
    LineBreaker breaker;
    for (const BreakCase& c : cases) {
        EXPECT_EQ(Marked(breaker, c.tag, c.text), c.marked) << c.tag << " " << c.text;
    }
}

TEST(LineBreakerTest, JapaneseAndChineseKeepWordsAndClosingMarks) {
    LineBreaker breaker;
    const std::string ja = Marked(breaker, "ja", "バブルがなくなった！");
    // The search runs over UTF-8 bytes. That works because the bar is ASCII and cannot occur
    // inside a multi-byte character.
    EXPECT_EQ(ja.find("バ|"), std::string::npos) << ja;
    EXPECT_EQ(ja.find("ブ|"), std::string::npos) << ja;
    EXPECT_EQ(ja.find("|！"), std::string::npos) << ja;
    EXPECT_NE(ja.find('|'), std::string::npos) << ja;  // it may still break between words
    const std::string zh = Marked(breaker, "zh-Hans", "泡泡用完了！");
    EXPECT_EQ(zh.find("|！"), std::string::npos) << zh;
}

TEST(LineBreakerTest, ThaiBreaksBetweenDictionaryWords) {
    LineBreaker breaker;
    // "privacy policy": นโยบาย ความ เป็น ส่วนตัว
    const std::string th = Marked(breaker, "th", "นโยบายความเป็นส่วนตัว");
    EXPECT_NE(th.find("นโยบาย|"), std::string::npos) << th;
    // The first word is 6 code points of 3 bytes each. A bar within the first 18 bytes would mean
    // that the word itself was split.
    EXPECT_EQ(th.substr(0, std::string("นโยบาย").size()).find('|'), std::string::npos) << th;
    // Never before a vowel sign or tone mark.
    const std::vector<std::uint32_t> cps = DecodeUtf8("นโยบายความเป็นส่วนตัว");
    const std::vector<bool> breaks = breaker.Breaks(cps, "th");
    // Starts at 1, since the place before the first character is not a break between two.
    for (std::size_t i = 1; i < cps.size(); ++i) {
        if (breaks[i]) {
            EXPECT_TRUE(LineBreaker::ClusterStart(cps, i)) << i;
        }
    }
}

// Every code point one em wide, lines 1.25 em apart: sizes and widths are easy to reckon.
class MonoMeasure final : public ITextMeasure {
public:
    float Width(std::string_view utf8, std::string_view /*role*/, float size) override {
        return static_cast<float>(DecodeUtf8(utf8).size()) * size;
    }
    float LineHeight(std::string_view /*role*/, float size) override { return 1.25f * size; }
    std::string_view LanguageTag() const override { return "en"; }
    std::uint32_t Generation() const override { return generation; }
    std::uint32_t generation = 1;
};

// Fields not set here keep their defaults; tests that need an outline, a line limit or no wrapping
// set them afterwards.
TextFitRequest Request(std::string_view text, Vec2 box, float size, float floor) {
    TextFitRequest r;
    r.text = text;
    r.box = box;
    r.size = size;
    r.floor = floor;
    return r;
}

struct FitCase {
    const char* what;
    const char* text;
    Vec2 box;
    float expectSize;
    const char* expectText;
    bool fits;
};

TEST(TextFitterTest, LargestSizeAtWhichTheLinesFitTheBox) {
    // Each case starts at size 10 with floor 8. "abcdef" is 60 wide at 10; five steps of 3 % give
    // 8.59 and a width of 51.5, the sixth gives 8.33 and 49.98, which is within 50. Ten letters at
    // the floor are 80 wide and are cut into two rows of 40, 20 high in a box of 12. The last case
    // expects a fit at full size although its two lines take 25 of 12, so the text's own line
    // feeds do not make it shrink there.
    const std::vector<FitCase> cases = {
        {"fits as it is", "abc def", {100, 20}, 10, "abc def", true},
        {"two lines fit the height: wraps at full size", "abc def", {40, 26}, 10, "abc\ndef", true},
        // Six steps of 3 % down: the first size at which six letters fit in 50.
        {"one line only: shrinks", "abcdef", {50, 12}, 8.33f, "abcdef", true},
        {"too long at the floor: cut and reported",
         "abcdefghij",
         {40, 12},
         8,
         "abcde\nfghij",
         false},
        {"line feeds of the text are kept", "ab\ncd", {40, 12}, 10, "ab\ncd", true},
    };
    TextFitter fitter;
    MonoMeasure measure;
    for (const FitCase& c : cases) {
        const TextFitResult r = fitter.Fit(Request(c.text, c.box, 10.0f, 8.0f), measure);
        EXPECT_NEAR(r.size, c.expectSize, 0.01f) << c.what;
        EXPECT_EQ(r.text, c.expectText) << c.what;
        EXPECT_EQ(r.fits, c.fits) << c.what;
        EXPECT_GE(r.size, 8.0f) << c.what;
    }
}

TEST(TextFitterTest, OutlineAndLineLimitTakeRoom) {
    TextFitter fitter;
    MonoMeasure measure;
    // Four letters at size 10 fill the 40 exactly, so any room given to an outline has to bring
    // the size down.
    TextFitRequest r = Request("abcd", {40, 12}, 10.0f, 5.0f);
    EXPECT_FLOAT_EQ(fitter.Fit(r, measure).size, 10.0f);
    r.outlineShare = 0.1f;  // 2 units of the 40 go to the outline
    const TextFitResult outlined = fitter.Fit(r, measure);
    EXPECT_LT(outlined.size, 10.0f);
    EXPECT_LE(outlined.width, 40.0f * 1.002f);

    // At size 10 "ab cd" is 50 wide, so in 30 each word takes its own line.
    TextFitRequest tall = Request("ab cd ef", {30, 100}, 10.0f, 5.0f);
    EXPECT_EQ(fitter.Fit(tall, measure).lines, 3);
    // With two lines, "ab cd" has to fit in 30, which needs a size of at most 6. That is still
    // above the floor of 5.
    tall.maxLines = 2;
    const TextFitResult two = fitter.Fit(tall, measure);
    EXPECT_EQ(two.lines, 2);
    EXPECT_LT(two.size, 10.0f);
    // Unwrapped, the eight characters need a size of at most 3.75, so the floor has to drop below
    // that first. The factor 1.002 below allows for rounding.
    tall.wrap = false;
    tall.floor = 3.0f;
    const TextFitResult oneLine = fitter.Fit(tall, measure);
    EXPECT_EQ(oneLine.lines, 1);
    EXPECT_LE(oneLine.size * 8.0f, 30.0f * 1.002f);
}

// The default share is three quarters: 60 gives 45, while 30 would give 22.5 and the readable
// minimum takes over. The second argument replaces the share, and 1.0 leaves no room to shrink.
TEST(TextFitterTest, FloorIsAShareButNeverBelowReadable) {
    EXPECT_FLOAT_EQ(TextFitter::FloorOf(60.0f), 45.0f);
    EXPECT_FLOAT_EQ(TextFitter::FloorOf(30.0f), TextFitter::kMinReadableSize);
    EXPECT_FLOAT_EQ(TextFitter::FloorOf(20.0f), 20.0f);  // meant small: kept
    EXPECT_FLOAT_EQ(TextFitter::FloorOf(60.0f, 1.0f), 60.0f);
}

TEST(TextFitterTest, LayoutOfAVisualIsKeptUntilSomethingChanges) {
    TextFitter fitter;
    MonoMeasure measure;
    TextVisual text;
    text.text = "abc def";
    text.fontSize = 10.0f;
    text.outlineWidth = 0.0f;
    // This is a reference, so it is checked before the next Layout call for the same visual can
    // replace the result.
    const TextFitResult& first = fitter.Layout(text, {40, 26}, measure);
    EXPECT_EQ(first.text, "abc\ndef");
    text.text = "ab";
    EXPECT_EQ(fitter.Layout(text, {40, 26}, measure).text, "ab");
    // At size 10 the word is 80 wide and is cut into two rows of four, 40 wide and 25 high. Both
    // measures are within the box, yet fits is expected to be false: a cut word does not count as
    // fitting.
    text.text = "abcdefgh";
    measure.generation = 2;
    EXPECT_EQ(fitter.Layout(text, {40, 26}, measure).lines, 2);
    EXPECT_FALSE(text.layout.result.fits);
}

}  // namespace
}  // namespace orbalune::engine
