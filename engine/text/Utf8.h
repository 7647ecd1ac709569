#pragma once

#include <string>
#include <string_view>

namespace ze {

// The replacement character that stands for each malformed UTF-8 sequence.
inline constexpr char32_t kUtf8Replacement = 0xFFFD;

// Decodes UTF-8 into code points. Malformed input (stray continuation bytes, truncated or
// overlong sequences, surrogates, values past U+10FFFF) becomes one U+FFFD per bad sequence,
// so the rest of the text still shows.
std::u32string decodeUtf8(std::string_view text);

// Encodes one code point (U+FFFD for values that are not scalar values).
std::string encodeUtf8(char32_t codePoint);

}  // namespace ze
