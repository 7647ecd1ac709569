/*
 * Makes random names and cuts typed ones to the width of the name box. draw() spends one fraction
 * on the length and two on each character, so the same fractions give the same name. fit() steps
 * from lead byte to lead byte, so valid UTF-8 is cut between characters only.
 */
#include "Dialogs/PlayerName.h"

#include "engine/base/Random.h"

namespace {

// A fraction just below 1 must still pick the last of count choices.
int pick(double fraction, int count)
{
    // With 26 choices, 0.5 picks 13, and a fraction of 1.0 would give 26 and is pulled back to 25.
    const int chosen = static_cast<int>(fraction * count);
    return chosen < 0 ? 0 : chosen >= count ? count - 1 : chosen;
}

// The byte length of the UTF-8 character starting with lead; 1 for a stray byte.
size_t characterBytes(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

std::string PlayerName::draw(const Fraction& draw)
{
    const Fraction next = draw ? draw : Fraction(&ze::CRandom::fraction);
    const int length = 8 + pick(next(), 5);
    std::string name;
    for (int i = 0; i < length; ++i) {
        switch (pick(next(), 3)) {
        case 0:
            name.push_back(static_cast<char>('0' + pick(next(), 10)));
            break;
        case 1:
            name.push_back(static_cast<char>('A' + pick(next(), 26)));
            break;
        default:
            name.push_back(static_cast<char>('a' + pick(next(), 26)));
            break;
        }
    }
    return name;
}

std::string PlayerName::fit(const std::string& text)
{
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++characters)
        at += characterBytes(static_cast<unsigned char>(text[at]));
    // Fifteen ASCII letters make 15 + 15 = 30 and stay; ten 3-byte characters make 30 + 10 = 40
    // and are cut.
    if (text.size() + characters <= 31)
        return text;
    int width = 0;
    size_t at = 0;
    // The width is tested before each character, so a wide one may end at 16: of ten 3-byte
    // characters eight stay, 24 bytes.
    while (at < text.size() && width < 15) {
        const size_t bytes = characterBytes(static_cast<unsigned char>(text[at]));
        width += bytes == 1 ? 1 : 2;
        at += bytes;
    }
    return text.substr(0, at < text.size() ? at : text.size());
}
