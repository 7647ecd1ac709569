/*
 * Runs the name check over a table of good and bad names. A good name must give back an empty
 * string, and a bad one a text that contains the word given in its row.
 */
#include <gtest/gtest.h>

#include "NameRules.h"

namespace {

struct NameCase {
    const char* label;
    std::string name;
    const char* reason;  // a word of the expected reason, or null for a valid name
};

TEST(NameRulesTest, AcceptsOnlyShortRunsOfAsciiLettersAndDigits)
{
    // The rows sit on both sides of the length limit: 31 characters pass, 32 fail. The last row
    // breaks both rules and must report the length. The NUL row passes its size of 5, because a
    // plain literal would end at "ab" and be valid.
    const NameCase cases[] = {
        {"one letter", "a", nullptr},
        {"one digit", "7", nullptr},
        {"a drawn name", "Q7ma0Zk2c", nullptr},
        {"31 characters", std::string(31, 'x'), nullptr},
        {"empty", "", "empty"},
        {"32 characters", std::string(32, 'x'), "longer"},
        {"non-ASCII letter", "caf\xc3\xa9", "letters"},
        {"a high byte", "ab\xff", "letters"},
        {"hyphen", "ab-cd", "letters"},
        {"underscore", "ab_cd", "letters"},
        {"dot", "ab.cd", "letters"},
        {"decoded space", "ab cd", "letters"},
        {"NUL inside", std::string("ab\0cd", 5), "letters"},
        {"trailing newline", "abcd\n", "letters"},
        {"32 characters with punctuation", std::string(31, 'x') + "!", "longer"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string problem = names::nameProblem(c.name);
        if (c.reason)
            EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        else
            EXPECT_EQ(problem, "");
    }
}

}  // namespace
