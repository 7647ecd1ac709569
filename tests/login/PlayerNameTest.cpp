/*
 * Checks the rules for drawing a name, cutting it to the name box and reading the service's
 * answer, with no dialog and no network. Draws come either from the process's generator under a
 * fixed seed or from a list of fractions played back in order, which makes the outcome exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/NameCheck.h"
#include "Dialogs/PlayerName.h"
#include "engine/base/Random.h"
#include "engine/net/HttpResponse.h"

namespace {

PlayerName::Fraction replay(std::vector<double> values)
{
    // Held by shared pointer so that copies of the returned function share one position in the
    // list; a copy goes on where the last call stopped.
    auto source = std::make_shared<ze::SequenceRandom>(std::move(values));
    return [source] { return source->next(); };
}

bool drawable(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

TEST(PlayerName, DrawsEightToTwelveLettersAndDigitsFromTheCLibraryGenerator)
{
    size_t shortest = 99, longest = 0;
    bool digit = false, upper = false, lower = false;
    // Over 400 seeds both end lengths and all three kinds of character have to turn up; the seeds
    // are fixed, so the outcome repeats.
    for (long seed = 0; seed < 400; ++seed) {
        ze::CRandom::setFixedSeed(seed);
        const std::string name = PlayerName::draw();
        ASSERT_GE(name.size(), 8u) << name;
        ASSERT_LE(name.size(), 12u) << name;
        for (char c : name) {
            ASSERT_TRUE(drawable(c)) << name;
            digit |= c <= '9';
            upper |= c >= 'A' && c <= 'Z';
            lower |= c >= 'a';
        }
        shortest = std::min(shortest, name.size());
        longest = std::max(longest, name.size());
    }
    ze::CRandom::setFixedSeed(0, false);
    EXPECT_EQ(shortest, 8u);
    EXPECT_EQ(longest, 12u);
    EXPECT_TRUE(digit && upper && lower);
}

TEST(PlayerName, EachDrawTakesFreshFractionsAndTheEndsOfTheRangeStayInside)
{
    struct Case {
        std::vector<double> fractions;
        std::string name;
    };
    const double top = 1 - 1e-12;  // the largest fraction lrand48 scaled by 2^-31 can give
    // A name takes one fraction for the length and two for each character, at most 25. In the last
    // case 0.1 gives kind trunc(0.1 * 3) = 0, a digit, and 0.95 gives trunc(0.95 * 10) = 9; then
    // 0.4 gives kind 1 and 0.0 the letter A. Ten characters use 21 fractions, and the last two
    // stay unread.
    std::vector<Case> cases{
        {std::vector<double>(40, 0.0), "00000000"},
        {std::vector<double>(40, top), "zzzzzzzzzzzz"},
        // length 8 + trunc(0.5 * 5) = 10; then kind, character pairs
        {{0.5, 0.1, 0.95, 0.4, 0.0, 0.9, 0.5, 0.5, 0.25, 0.0, 0.0, 0.7, 0.99, 0.34, 0.3, 0.67, 0.04, 0.2, 0.2, 0.5, 0.5, 0.99, 0.5},
         "9AnG0zHb2N"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerName::draw(replay(c.fractions)), c.name);
}

TEST(PlayerName, TheNameBoxKeepsShortTextsAndCutsLongOnesAtWidthFifteen)
{
    const std::string kana = "\xE3\x81\x82";  // one three-byte character, two wide
    std::string tenKana;
    for (int i = 0; i < 10; ++i)
        tenKana += kana;
    struct Case {
        std::string text, kept;
    };
    // A wide character may overshoot 15: seven kana reach 14, so an eighth is taken and the width
    // ends at 16.
    const std::vector<Case> cases{
        {"", ""},
        {"abcDEF123456", "abcDEF123456"},              // a drawn name: 12 + 12 bytes and characters
        {"abcdefghijklmnop", "abcdefghijklmno"},       // 16 + 16 > 31: cut where the width reaches 15
        {"abcdefghijklmno", "abcdefghijklmno"},        // 15 + 15 = 30: kept whole
        {tenKana, tenKana.substr(0, 8 * 3)},           // 30 + 10 bytes and characters; 8 reach 16
        {"abcdefghijklm" + tenKana, "abcdefghijklm" + kana},  // 13 + 2 reaches 15
        {std::string(20, '\xFF'), std::string(15, '\xFF')},   // stray bytes: one narrow character each
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerName::fit(c.text), c.kept) << c.text;
}

TEST(NameCheck, OnlyAnAnswerHoldingAOneRejects)
{
    struct Case {
        bool succeeded;
        long status;
        std::string body;
        bool rejects;
    };
    // A refusal needs both a request that succeeded and a 1 somewhere in the body, so 01 refuses
    // while a failed 500 that starts with 1 does not.
    const std::vector<Case> cases{
        {true, 200, "0", false},
        {true, 200, "01", true},
        {true, 200, "1", true},
        {true, 200, "", false},
        {true, 204, "", false},
        // an error status explains, it does not answer: the player goes on
        {false, 400, "name longer than 31 characters", false},
        {false, 500, "1 store failure", false},
        {false, 0, "", false},  // no connection, a time-out or a body over the cap
    };
    for (const Case& c : cases) {
        ze::HttpResponse response;
        response.succeeded = c.succeeded;
        response.responseCode = c.status;
        response.body = c.body;
        EXPECT_EQ(NameCheck::rejects(response), c.rejects) << c.status << " " << c.body;
    }
}
