/*
 * Tests the conversion between UTF-8 bytes and code points: malformed input must decode to U+FFFD
 * without losing the valid characters around it, and encoding must round-trip.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace ze {
namespace {

struct DecodeCase {
    const char* name;
    std::string input;
    std::u32string expected;
};

TEST(Utf8, DecodesWellFormedAndReplacesEachBadSequence)
{
    // A bad sequence gives one U+FFFD however many bytes it has. "\xFF" and "5" are separate
    // literals because the hex escape would otherwise take in the 5.
    const DecodeCase cases[] = {
        {"ascii", "Score 42", U"Score 42"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x93", U"\u00E9\u20AC\U0001F353"},
        {"stray continuation byte", "a\x80z", U"a\uFFFDz"},
        {"truncated sequence keeps the next character", "\xE2\x82z", U"\uFFFDz"},
        {"truncated at the end", "ok\xF0\x9F", U"ok\uFFFD"},
        {"overlong encoding of '/'", "\xC0\xAF", U"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"invalid lead byte", "\xFF" "5", U"\uFFFD" "5"},
        {"empty", "", U""},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(decodeUtf8(c.input), c.expected) << c.name;
}

TEST(Utf8, EncodeRoundTripsEveryLength)
{
    for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F353', U'\U0010FFFF'})
        EXPECT_EQ(decodeUtf8(encodeUtf8(c)), std::u32string(1, c)) << static_cast<unsigned>(c);
    // A lone surrogate has no UTF-8 form, so the bytes of U+FFFD are written.
    EXPECT_EQ(encodeUtf8(0xD800), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace ze
