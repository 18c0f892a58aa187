/*
 * Pins down how a cell's text becomes a typed value: which texts count as integer, float or plain
 * text, how each is written back, and which accessors answer for which kind.
 */
#include <gtest/gtest.h>

#include "level/LevelValue.h"

namespace orbalune {
namespace {

// A text that is a whole number within 32 bits is an integer, another number that a float can hold
// is a float, and the rest stays text. Numbers are written back from their value, so "007" gives
// "7" and "+5" gives "5", while text comes back unchanged. 2147483648 is 2 to the power of 31,
// which a float holds exactly, so no digit is lost. Hexadecimal, "inf" and "nan" must stay text,
// although C's strtof would read them as numbers.
TEST(LevelValue, TypesIntegerThenFloatThenText) {
    struct Case {
        const char* text;
        LevelValue::Kind kind;
        const char* textForm;
    };
    using K = LevelValue::Kind;
    for (const Case& c : {
             Case{"90", K::Int, "90"},
             Case{"007", K::Int, "7"},
             Case{"-1", K::Int, "-1"},
             Case{"+5", K::Int, "5"},
             Case{" 12\t", K::Int, "12"},
             Case{"2147483647", K::Int, "2147483647"},
             Case{"-2147483648", K::Int, "-2147483648"},
             Case{"2147483648", K::Float, "2147483648"},  // too big for 32 bits
             Case{"0.5", K::Float, "0.5"},
             Case{"1.", K::Float, "1"},
             Case{".25", K::Float, "0.25"},
             Case{"-1e3", K::Float, "-1000"},
             Case{"1e50", K::Text, "1e50"},  // no float holds it
             Case{"x0512", K::Text, "x0512"},
             Case{"O-1-13x;X-1-10x", K::Text, "O-1-13x;X-1-10x"},
             Case{"", K::Text, ""},
             Case{" ", K::Text, " "},
             Case{"-", K::Text, "-"},
             Case{".", K::Text, "."},
             Case{"1,5", K::Text, "1,5"},
             Case{"1 2", K::Text, "1 2"},
             Case{"0x10", K::Text, "0x10"},
             Case{"inf", K::Text, "inf"},
             Case{"nan", K::Text, "nan"},
             Case{" word ", K::Text, " word "},  // text keeps its white space
         }) {
        const LevelValue value = LevelValue::Parse(c.text);
        EXPECT_EQ(value.GetKind(), c.kind) << '"' << c.text << '"';
        EXPECT_EQ(value.ToText(), c.textForm) << '"' << c.text << '"';
    }
}

TEST(LevelValue, NumbersReadAsFloatButOnlyIntegersAsInt) {
    // 3 and 0.5 have exact float forms, so plain equality is enough here.
    EXPECT_EQ(LevelValue::Parse("3").AsFloat(), 3.0F);
    EXPECT_EQ(LevelValue::Parse("0.5").AsFloat(), 0.5F);
    // A fraction is refused as an integer, not cut down to 0.
    EXPECT_FALSE(LevelValue::Parse("0.5").AsInt());
    EXPECT_FALSE(LevelValue::Parse("x").AsFloat());
    EXPECT_EQ(*LevelValue::Parse("x").Text(), "x");
    // Text() gives a null pointer for a number, so callers have to check it before they
    // dereference it.
    EXPECT_EQ(LevelValue::Parse("3").Text(), nullptr);
}

}  // namespace
}  // namespace orbalune
