/*
 * Checks how the service's command line is turned into options. The tests go through a small
 * helper that adds the program name, then look at the filled fields or at the error text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ServiceOptions.h"

namespace {

using names::ServiceOptions;

bool parse(std::vector<const char*> args, ServiceOptions& options, std::string& error)
{
    // Puts a program name at index 0, as main() receives it; the list is taken by value so that it
    // can be changed here.
    args.insert(args.begin(), "zestrel-names");
    return ServiceOptions::parse(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(ServiceOptionsTest, ReadsPortDatabaseAndHost)
{
    ServiceOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--db", "n.db", "--port", "8080"}, options, error)) << error;
    EXPECT_EQ(options.port, 8080);
    EXPECT_EQ(options.dbPath, "n.db");
    // No host was given, so this is the default.
    EXPECT_EQ(options.host, "127.0.0.1");
    EXPECT_FALSE(options.help);

    ASSERT_TRUE(parse({"--port", "0", "--db", "n.db", "--host", "0.0.0.0"}, options, error)) << error;
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.host, "0.0.0.0");

    // Help is accepted alone, although the port and the database are otherwise required.
    ASSERT_TRUE(parse({"--help"}, options, error));
    EXPECT_TRUE(options.help);
}

TEST(ServiceOptionsTest, RejectsMalformedCommandLines)
{
    struct Case {
        std::vector<const char*> args;
        const char* reason;
    };
    // With nothing given, the port is the first to be reported. 65536 lies one past the largest
    // port, and "80x" would pass if parsing stopped at the first non-digit.
    const Case cases[] = {
        {{}, "--port is missing"},
        {{"--port", "80"}, "--db is missing"},
        {{"--db", "n.db"}, "--port is missing"},
        {{"--port", "65536", "--db", "n.db"}, "0 to 65535"},
        {{"--port", "-1", "--db", "n.db"}, "0 to 65535"},
        {{"--port", "80x", "--db", "n.db"}, "0 to 65535"},
        {{"--port", "", "--db", "n.db"}, "0 to 65535"},
        {{"--port", "80", "--db"}, "needs a value"},
        {{"--port", "80", "--db", "n.db", "--verbose"}, "unknown option --verbose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ServiceOptions options;
        std::string error;
        EXPECT_FALSE(parse(c.args, options, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
