#pragma once

#include <functional>
#include <string>

// The player's name as the first login makes it: drawn by the dice, and fitted to the name box.
class PlayerName {
public:
    using Fraction = std::function<double()>;  // uniform in [0, 1)

    // 8 to 12 characters, each with equal chance a digit, an upper-case or a lower-case letter.
    // Every choice takes a fresh fraction from draw (the C library's generator by default).
    static std::string draw(const Fraction& draw = {});

    // The text the name box keeps: unchanged while its byte length plus its character count is at
    // most 31, else its shortest prefix reaching a width of 15, where an ASCII character is 1 wide
    // and any other character 2. Bytes that are not UTF-8 count as one character each.
    static std::string fit(const std::string& text);
};
