/*
 * Converts between UTF-8 bytes and code points. Decoding reads the lead byte for the sequence
 * length, gathers the continuation bytes and then checks the result as a whole; encoding picks the
 * shortest form for the value. Both use the same scalar value test and the same replacement
 * character.
 */
#include "engine/text/Utf8.h"

namespace ze {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    // Each pass of the loop uses up at least one byte and adds one code point, so the byte count
    // is an upper bound.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t length;
        char32_t value;
        // The smallest value that needs this length; anything below it is an overlong form. C0 80
        // decodes to 0, under 0x80, and is replaced.
        char32_t minimum;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kUtf8Replacement);
            ++i;
            continue;
        }
        // Consume continuation bytes only while they are there, so a truncated sequence
        // swallows no following character.
        size_t taken = 1;
        while (taken < length && i + taken < text.size() &&
               isContinuation(static_cast<unsigned char>(text[i + taken]))) {
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            value = (value << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // Skips just the bytes that belonged to the sequence: E2 82 41 gives one replacement and
        // then 'A'.
        i += taken;
        if (taken < length || value < minimum || !isScalarValue(value)) {
            out.push_back(kUtf8Replacement);
        } else {
            out.push_back(value);
        }
    }
    return out;
}

std::string encodeUtf8(char32_t c)
{
    if (!isScalarValue(c)) c = kUtf8Replacement;
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // 0x20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

}  // namespace ze
