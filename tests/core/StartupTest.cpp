/*
 * Checks the parts that set up a run: the design size chosen for a window, the parsers of input
 * scripts and command lines, and the clock and random sources that make a run repeatable. Both
 * parsers fill an object passed in, return false for bad input and describe it in an error string.
 * Most tests feed them tables of good and bad input, so a new rule usually needs just a new row.
 */
#include <gtest/gtest.h>

#include "GameApp.h"
#include "InputScript.h"
#include "LaunchOptions.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"

TEST(GameApp, DesignSizeFollowsTheAspectRatioInEitherOrientation)
{
    struct Case {
        float w, h, expectedHeight;
    };
    // The height follows the long side over the short one: 2048/1536 = 1.33 gives 720, 960/640 =
    // 1.5 gives 810, 800/480 = 1.67 gives 900 and 1920/1080 = 1.78 gives 960. The last two rows
    // sit on either side of 1.3433, as 1.343 still gives 720 and 1.344 already gives 810.
    const Case cases[] = {
        {1080, 1920, 960}, {720, 1280, 960}, {1536, 2048, 720}, {640, 960, 810}, {480, 800, 900},
        {1920, 1080, 960}, {2048, 1536, 720}, {960, 640, 810}, {800, 480, 900},
        {540, 960, 960},   {1440, 3200, 960},  // taller than every size: the tallest
        {1000, 1343, 720}, {1000, 1344, 810},  // around the first threshold (4/3 + 0.01)
    };
    for (const Case& c : cases) {
        ze::Size size = GameApp::chooseDesignSize(c.w, c.h);
        // The width is 540 for landscape windows too, so the design stays upright whichever way
        // the window lies.
        EXPECT_EQ(size.width, 540) << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.expectedHeight) << c.w << "x" << c.h;
    }
}

TEST(InputScript, ExpandsTapsDragsAndKeysInTimeOrder)
{
    InputScript script;
    std::string error;
    // The lines are out of time order on purpose, as the steps must come out sorted by time. The
    // comment and the blank line add no steps.
    ASSERT_TRUE(InputScript::parse("# a comment\n"
                                   "at 2 key back\n"
                                   "\n"
                                   "at 1 drag 100 100 150 100 0.05\n"
                                   "at 0.5 tap 10 20\n",
                                   script, error))
        << error;
    using K = ScriptStep::Kind;
    std::vector<K> kinds;
    for (const ScriptStep& s : script.steps)
        kinds.push_back(s.kind);
    // The tap becomes a touch and its end, and the drag of 0.05 s becomes a touch, three moves and
    // an end. The key is written first but comes last, at 2 s.
    EXPECT_EQ(kinds, (std::vector<K>{K::TouchBegan, K::TouchEnded, K::TouchBegan, K::TouchMoved, K::TouchMoved,
                                     K::TouchMoved, K::TouchEnded, K::KeyBack}));
    // Steps 0 and 1 are the tap and 2 to 6 the drag, so step 6 is the drag's end: at its target
    // point and at 1 + 0.05 = 1.05 s.
    EXPECT_EQ(script.steps[6].point, ze::Vec2(150, 100));
    EXPECT_NEAR(script.steps[6].time, 1.05, 1e-9);
}

TEST(InputScript, RejectsMalformedLinesNamingThem)
{
    // Besides missing, extra and unknown words, the list has a negative time, a drag without its
    // duration, and nan, which common number parsers accept and which therefore needs a check of
    // its own.
    const char* bad[] = {"tap 1 2", "at x tap 1 2", "at 1 tap 1", "at 1 tap 1 2 3", "at 1 key home",
                         "at -1 tap 1 2", "at 1 drag 1 2 3 4", "at 1 swipe 1 2", "at 1 tap nan 2"};
    for (const char* line : bad) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::parse(std::string("at 0 tap 1 1\n") + line + "\n", script, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(LaunchOptions, HeadlessDefaultsAndErrors)
{
    auto parse = [](std::vector<const char*> args, LaunchOptions& out, std::string& error) {
        // The parser expects the program's name in args[0], as main() gets it. The vector is a
        // copy, so the insertion does not change the caller's list.
        args.insert(args.begin(), "zestrel");
        return LaunchOptions::parse(static_cast<int>(args.size()), const_cast<char**>(args.data()), out, error);
    };
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--frame", "720x1280", "--screenshot", "1.5=a.png", "--seed", "3"}, o, error));
    EXPECT_EQ(o.backend, ze::Backend::Offscreen);
    EXPECT_EQ(o.frame, ze::Size(720, 1280));
    // No --run-for was given, yet a headless run gets a time limit.
    EXPECT_GT(o.runFor, 0);
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].first, 1.5);
    EXPECT_EQ(o.screenshots[0].second, "a.png");
    EXPECT_EQ(o.play, LaunchOptions::Play::None);
    EXPECT_TRUE(o.open.empty());

    LaunchOptions open;
    ASSERT_TRUE(parse({"--open", "map", "--dialog", "8", "--dialog", "3=2"}, open, error)) << error;
    EXPECT_EQ(open.open, "map");
    // A dialog without "=" gets 0 as its second number. Repeated options add up in the order
    // given.
    EXPECT_EQ(open.dialogs, (std::vector<std::pair<int, int>>{{8, 0}, {3, 2}}));

    LaunchOptions play;
    ASSERT_TRUE(parse({"--play", "challenge=7", "--autoplay"}, play, error));
    EXPECT_EQ(play.play, LaunchOptions::Play::Challenge);
    EXPECT_EQ(play.playNumber, 7);
    EXPECT_TRUE(play.autoplay);
    EXPECT_EQ(play.logLevel, ze::LogLevel::Info);

    // In the last row the options disagree and the later one decides: --verbose asks for Debug,
    // then --log-level puts Info back.
    for (auto [args, level] : std::vector<std::pair<std::vector<const char*>, ze::LogLevel>>{
             {{"--verbose"}, ze::LogLevel::Debug},
             {{"--log-level", "debug"}, ze::LogLevel::Debug},
             {{"--verbose", "--log-level", "info"}, ze::LogLevel::Info}}) {
        LaunchOptions logging;
        ASSERT_TRUE(parse(args, logging, error)) << error;
        EXPECT_EQ(logging.logLevel, level) << args.back();
    }

    // Besides bad values, the list has options that do not go together. --open excludes --play,
    // and --record and --replay are refused without --headless. --replay also needs --data-dir,
    // and refuses --seed, --autoplay and --run-for.
    for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{
             {"--frame", "720"}, {"--run-for"}, {"--screenshot", "a.png"}, {"--now", "2015-13-01T00:00:00"},
             {"--headless", "--backend", "window"}, {"--bogus"}, {"--seed", "1.5"}, {"--play", "level=0"},
             {"--play", "level=201"}, {"--play", "challenge=8"}, {"--play", "boss=1"}, {"--play", "level=3x"},
             {"--log-level", "loud"}, {"--log-level"}, {"--open", "shop"}, {"--open", "map", "--play", "level=2"},
             {"--dialog", "15"}, {"--dialog", "2="}, {"--dialog", "x"}, {"--dialog", "2=1x"},
             {"--record", "a.json"}, {"--headless", "--record"}, {"--headless", "--replay", "a.json"},
             {"--replay", "a.json", "--data-dir", "d"},
             {"--headless", "--replay", "a.json", "--data-dir", "d", "--seed", "3"},
             {"--headless", "--replay", "a.json", "--data-dir", "d", "--autoplay"},
             {"--headless", "--replay", "a.json", "--data-dir", "d", "--run-for", "3"}}) {
        LaunchOptions other;
        EXPECT_FALSE(parse(bad, other, error)) << bad[0];
    }

    // A record keeps the options that choose the play as arguments: read again they choose it.
    LaunchOptions recorded;
    // Every value differs from what --headless alone would give, such as the backend None in place
    // of Offscreen, so an option lost on the way back shows.
    ASSERT_TRUE(parse({"--headless", "--backend", "none", "--frame", "600x1000", "--run-for", "12.25", "--play",
                       "challenge=3", "--dialog", "9=2", "--host-pay", "delay=2", "--names-url", "http://x",
                       "--host-gift-rates", "off", "--record", "r.json", "--seed", "4"},
                      recorded, error))
        << error;
    std::vector<std::string> kept = recorded.playArguments();
    // args holds pointers into the strings of kept, so kept must stay alive and unchanged until
    // parse() returns. --headless is put in by hand and does not rely on playArguments().
    std::vector<const char*> args{"--headless"};
    for (const std::string& arg : kept)
        args.push_back(arg.c_str());
    LaunchOptions again;
    ASSERT_TRUE(parse(args, again, error)) << error;
    EXPECT_EQ(again.backend, ze::Backend::None);
    EXPECT_EQ(again.frame, ze::Size(600, 1000));
    EXPECT_EQ(again.runFor, 12.25);
    EXPECT_EQ(again.play, LaunchOptions::Play::Challenge);
    EXPECT_EQ(again.playNumber, 3);
    EXPECT_EQ(again.dialogs, recorded.dialogs);
    EXPECT_EQ(again.hostPay, "delay=2");
    EXPECT_EQ(again.namesUrl, "http://x");
    EXPECT_EQ(again.hostGiftRates, "off") << "the offers a play meets";
    EXPECT_FALSE(again.hasSeed) << "the seed is kept apart";
    EXPECT_TRUE(again.recordFile.empty());
}

TEST(Clock, ManualClockParsesLocalTimeAndAdvances)
{
    double start = 0;
    ASSERT_TRUE(ze::Clock::parseLocal("2015-12-31T23:59:00", start));
    // The clock's source is shared by the whole process. It has to be reset with nullptr below, or
    // later tests would run on this stopped clock.
    ze::Clock::setSource(std::make_unique<ze::ManualClock>(start));
    std::tm tm = ze::Clock::localTime();
    EXPECT_EQ(tm.tm_year + 1900, 2015);
    EXPECT_EQ(tm.tm_mon + 1, 12);
    EXPECT_EQ(tm.tm_mday, 31);
    // Sixty seconds after 23:59:00 on the last day of the year, day, month and year all roll over
    // at once.
    ze::Clock::advance(60);
    tm = ze::Clock::localTime();
    EXPECT_EQ(tm.tm_year + 1900, 2016);
    EXPECT_EQ(tm.tm_mday, 1);
    ze::Clock::setSource(nullptr);
    double bad;
    // A day that does not exist is refused and not carried over into March, as mktime() would do.
    // The next line shows that the "T" between date and time is required.
    EXPECT_FALSE(ze::Clock::parseLocal("2015-02-30T00:00:00", bad));
    EXPECT_FALSE(ze::Clock::parseLocal("2015-01-01 00:00:00", bad));
}

TEST(Random, SeededSourcesRepeatAndSequencesReportExhaustion)
{
    ze::SeededRandom a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        double x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
    int exhausted = 0;
    // The callback runs when a value is asked for beyond the list, not when the last one is taken.
    // So two calls leave the count at 0, the third makes it 1, and used() stays at 2.
    ze::SequenceRandom seq({0.25, 0.5}, [&] { ++exhausted; });
    EXPECT_EQ(seq.next(), 0.25);
    EXPECT_EQ(seq.next(), 0.5);
    EXPECT_EQ(exhausted, 0);
    seq.next();
    EXPECT_EQ(exhausted, 1);
    EXPECT_TRUE(seq.exhausted());
    EXPECT_EQ(seq.used(), 2u);
}
