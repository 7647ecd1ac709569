/*
 * Runs the profile command inside the test process on the fixture's temporary folder and captures
 * its exit status, output and error text. The effects are then checked in three ways: the printed
 * JSON is parsed, the store file is compared byte for byte, or the store is reloaded and read
 * through AllUserData. The last test starts the game binary instead, to show that it passes the
 * command on.
 */
#include "ProfileCommand.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <vector>

#include "Data/AllUserData.h"
#include "DataFixture.h"
#include "rapidjson/document.h"

namespace {

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

}  // namespace

class ProfileCommandTest : public DataFixture {
protected:
    CommandResult run(std::vector<std::string> args)
    {
        // The fixed arguments go in before the pointers are collected: argv points into the
        // strings of args, and a later insertion would move them. args is a copy, so the caller's
        // list stays as it was.
        args.insert(args.begin(), {"profile", "--data-dir", m_folder});
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = runProfileCommand(static_cast<int>(argv.size()), argv.data());
        std::string out = testing::internal::GetCapturedStdout();
        return {status, out, testing::internal::GetCapturedStderr()};
    }
    static rapidjson::Document parse(const std::string& text)
    {
        rapidjson::Document document;
        document.Parse(text.c_str());
        return document;
    }
    // The raw bytes show that a refused command did not rewrite the file at all, not even with
    // equal values.
    std::string storeBytes() const
    {
        std::ifstream in(path(ze::UserDefault::kFileName), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ProfileCommandTest, PrintsEveryKeyWithTheValueTheGameWouldLoad)
{
    CommandResult result = run({});
    ASSERT_EQ(result.status, 0) << result.err;
    rapidjson::Document profile = parse(result.out);
    ASSERT_TRUE(profile.IsObject()) << result.out;
    // The field table leaves out the nine props and the eight challenge types, so they are added
    // to the count.
    EXPECT_EQ(profile.MemberCount(), AllUserData::fields().size() + 9 + 8);
    EXPECT_EQ(profile["sHeartCount"].GetInt(), 25);
    EXPECT_EQ(profile["fHeartTimer"].GetDouble(), 3000.0);
    EXPECT_TRUE(profile["bIsMusic"].GetBool());
    EXPECT_STREQ(profile["strUserName"].GetString(), "helloGirl");
    EXPECT_EQ(profile["ALLPROPS08"].GetInt(), 0);
    EXPECT_EQ(profile["CHALLENGEGATEGOLD07"].GetInt(), 0);
    EXPECT_FALSE(std::filesystem::exists(path(ze::UserDefault::kFileName))) << "printing must not write the store";
}

TEST_F(ProfileCommandTest, SetChangesTypedKeysAndSaves)
{
    // One --set takes several assignments and may itself be repeated; both forms are mixed here.
    CommandResult result = run({"--set", "sGoldCount=-40", "bIsMusic=false", "fMusicValue=12.5", "strUserName=Ann Lee", "--set", "ALLPROPS03=7",
                      "CHALLENGEGATEGOLD02=2"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Reads the file again, so the checks below see what reached the disk and not what was left in
    // memory.
    restart();
    AllUserData profile;
    profile.loadData();
    EXPECT_EQ(ze::UserDefault::getInstance()->getIntegerForKey("sGoldCount"), -40);
    EXPECT_EQ(profile.getGoldCount(), 0) << "a count below zero is clamped on load";
    EXPECT_FALSE(profile.getIsMusic());
    EXPECT_EQ(profile.getMusicValue(), 12.5f);
    EXPECT_EQ(profile.getUserName(), "Ann Lee");
    EXPECT_EQ(profile.allProps[3], 7);
    EXPECT_EQ(profile.challengeGateGold[2], 2);
    // The store holds -40, yet the command prints 0, because it shows the value after the
    // profile's clamping.
    EXPECT_EQ(parse(run({}).out)["sGoldCount"].GetInt(), 0);
}

TEST_F(ProfileCommandTest, RefusesUnknownKeysAndWronglyTypedValuesWithoutSaving)
{
    // A valid change first, so that there is a store file whose bytes the refused commands can be
    // compared with.
    ASSERT_EQ(run({"--set", "sGoldCount=5"}).status, 0);
    const std::string before = storeBytes();
    // The pair sGoldCount=7 and sHeartCount= shows that a command is all or nothing: the first
    // assignment is valid but is not saved, because the second one fails. ALLPROPS09 is one past
    // the last prop, and 99999999999 does not fit an int.
    const std::vector<std::string> bad[] = {
        {"--set", "sNoSuchKey=1"}, {"--set", "ALLPROPS09=1"}, {"--set", "sGoldCount=12abc"}, {"--set", "sGoldCount=99999999999"},
        {"--set", "bIsMusic=yes"}, {"--set", "fMusicValue=loud"}, {"--set", "fMusicValue=inf"}, {"--set", "sGoldCount=7", "sHeartCount="},
        {"--set"}, {"--bogus"},
    };
    for (const std::vector<std::string>& args : bad) {
        SCOPED_TRACE(args.back());
        CommandResult result = run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_FALSE(result.err.empty());
        EXPECT_EQ(storeBytes(), before);
    }
}

TEST_F(ProfileCommandTest, AnUnreadableStoreIsReportedAndNeverMadeWorse)
{
    // The JSON breaks off after the 5. Printing then reports gold as 0 rather than salvaging the
    // 5, and leaves the file as it is.
    write(ze::UserDefault::kFileName, "zestrel-store 1 999 00000000\n{\"sGoldCount\": 5");
    CommandResult printed = run({});
    EXPECT_EQ(printed.status, 0);
    EXPECT_NE(printed.err.find("cannot be read"), std::string::npos) << printed.err;
    EXPECT_EQ(parse(printed.out)["sGoldCount"].GetInt(), 0);
    EXPECT_EQ(storeBytes(), "zestrel-store 1 999 00000000\n{\"sGoldCount\": 5");

    CommandResult changed = run({"--set", "sGoldCount=9"});
    EXPECT_EQ(changed.status, 0) << changed.err;
    std::ifstream damaged(path(std::string(ze::UserDefault::kFileName) + ".damaged"));
    EXPECT_TRUE(damaged.good()) << "the unreadable file is kept aside for repair";
    EXPECT_EQ(parse(run({}).out)["sGoldCount"].GetInt(), 9);
}

TEST_F(ProfileCommandTest, TheGameBinaryServesTheCommand)
{
    const std::string binary = ZESTREL_BINARY;
    const std::string folder = "'" + m_folder + "'";
    EXPECT_EQ(std::system((binary + " profile --data-dir " + folder + " --set sHeartCount=3 >/dev/null").c_str()), 0);
    // std::system returns a wait status, not the exit code, so the 2 has to be extracted. The
    // comparison with 0 above needs no such step.
    EXPECT_EQ(WEXITSTATUS(std::system((binary + " profile --data-dir " + folder + " --set sHeartCount=many 2>/dev/null").c_str())), 2);
    FILE* pipe = popen((binary + " profile --data-dir " + folder).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // Reads to the end of the output before pclose, so the child can finish writing and its exit
    // status is its own.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    rapidjson::Document profile = parse(out);
    ASSERT_TRUE(profile.IsObject()) << out;
    // The 3 was saved by an earlier process and also outlived the refused value many.
    EXPECT_EQ(profile["sHeartCount"].GetInt(), 3);
}
