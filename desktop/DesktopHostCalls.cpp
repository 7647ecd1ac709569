/*
 * Stands in for the phone's host on the desktop: payments get an answer fixed at construction,
 * gift-bag chances go to the game as a table, and the other calls log a line or return a constant.
 * The two choose functions turn an option text into values, and the parsers below them fill their
 * result only on success. Payment replies go back through payOK, either inside payGold itself or
 * later from a scheduler timer. The scheduler is borrowed, so it has to outlive this object, whose
 * destructor cancels the timers still waiting.
 */
#include "DesktopHostCalls.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "Host/HostCallsIn.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/storage/UserDefault.h"

// Leaves out untouched on failure, which chooseAnswer relies on to keep its default. The three
// plain words must match exactly, including case.
bool DesktopHostCalls::PayAnswer::parse(const std::string& text, PayAnswer& out)
{
    static constexpr const char* kDelay = "delay=";
    if (text == "approve" || text == "refuse" || text == "never") {
        out.kind = text == "approve" ? Kind::Approve : text == "refuse" ? Kind::Refuse : Kind::Never;
        out.delaySeconds = 0;
        return true;
    }
    // A bare "delay=" is refused here because strtod on empty text reads nothing, returns 0 and
    // leaves end on the terminator, so it would pass the checks below as a zero delay.
    if (text.rfind(kDelay, 0) != 0 || text.size() == std::char_traits<char>::length(kDelay))
        return false;
    const char* number = text.c_str() + std::char_traits<char>::length(kDelay);
    char* end = nullptr;
    errno = 0;
    double seconds = std::strtod(number, &end);
    // errno catches numbers out of double's range, and the end check catches trailing text, as in
    // "delay=2s". strtod also accepts "inf" and "nan", hence the isfinite test.
    if (errno != 0 || *end != '\0' || !std::isfinite(seconds) || seconds < 0)
        return false;
    out.kind = Kind::Delay;
    out.delaySeconds = seconds;
    return true;
}

std::string DesktopHostCalls::PayAnswer::describe() const
{
    switch (kind) {
    case Kind::Approve:
        return "approve";
    case Kind::Refuse:
        return "refuse";
    case Kind::Never:
        return "never";
    case Kind::Delay:
        break;
    }
    char text[48];
    // %g keeps six significant digits and drops trailing zeros: 2.50 gives "delay=2.5", while
    // 1234567 gives "delay=1.23457e+06".
    std::snprintf(text, sizeof text, "delay=%g", delaySeconds);
    return text;
}

DesktopHostCalls::PayAnswer DesktopHostCalls::chooseAnswer(const std::string& option, const ze::UserDefault& store)
{
    PayAnswer answer;
    std::string text = option.empty() ? store.getStringForKey(kSettingKey) : option;
    // Empty text skips the parser without a log line. In that case, and when parsing fails, answer
    // still holds its initial Approve.
    if (!text.empty() && !PayAnswer::parse(text, answer))
        ze::log("DesktopHost: unknown payment answer \"%s\" in the setting %s; payments are approved", text.c_str(),
                kSettingKey);
    return answer;
}

DesktopHostCalls::GiftRates DesktopHostCalls::GiftRates::standard()
{
    // By where-code: title, map, challenge screen, gates, challenge detail, level and challenge
    // play start, level and challenge won, back key on the title and the result, three unused
    // codes, clock out (the time bag has two types).
    static constexpr int kStandard[HostValues::kWhereCodes][HostValues::kBagTypes] = {
        {30, 30, 30}, {5, 5, 5},   {5, 5, 5},   {0, 5, 5}, {0, 5, 5}, {0, 5, 5}, {0, 5, 5}, {20, 10, 10},
        {20, 10, 10}, {0, 50, 50}, {0, 50, 50}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {50, 50, 0},
    };
    GiftRates rates;
    for (int where = 0; where < HostValues::kWhereCodes; ++where)
        for (int type = 0; type < HostValues::kBagTypes; ++type)
            rates.chances[where][type] = kStandard[where][type];
    return rates;
}

// Builds the table in a local and copies it to out only after the last line has passed, so a bad
// line never leaves a half-filled result. Text with no entries is valid and gives all-zero chances
// with send still true.
bool DesktopHostCalls::GiftRates::parse(const std::string& text, GiftRates& out, std::string& error)
{
    constexpr size_t kWords = 1 + HostValues::kBagTypes;
    GiftRates rates;
    bool listed[HostValues::kWhereCodes] = {};
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line. A line holding only
        // blanks or a comment yields no words and is skipped, but still counts in the number that
        // error messages show.
        std::istringstream fields(line.substr(0, line.find('#')));
        const std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        if (words.empty())
            continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (words.size() != kWords)
            return fail("a where-code and three chances are needed");
        long values[kWords];
        for (size_t i = 0; i < kWords; ++i) {
            char* end = nullptr;
            errno = 0;
            values[i] = std::strtol(words[i].c_str(), &end, 10);
            // The words come from stream extraction and are never empty, so reaching the
            // terminator means that the whole word was a number. "5%" stops at the percent sign
            // and is refused; "010" is ten, as the base is fixed.
            if (errno != 0 || *end != '\0')
                return fail("\"" + words[i] + "\" is not a whole number");
        }
        // Checked while still a long, before the value is narrowed to int and used as an index
        // into listed and chances.
        if (values[0] < 0 || values[0] >= HostValues::kWhereCodes)
            return fail("the where-code " + words[0] + " is not one of 0..14");
        const int where = static_cast<int>(values[0]);
        if (listed[where])
            return fail("the where-code " + words[0] + " is listed twice");
        listed[where] = true;
        for (int type = 0; type < HostValues::kBagTypes; ++type) {
            const long chance = values[1 + type];
            if (chance < 0 || chance > 100)
                return fail("the chance " + words[static_cast<size_t>(1 + type)] + " is not a percentage (0..100)");
            rates.chances[where][type] = static_cast<int>(chance);
        }
    }
    out = rates;
    return true;
}

bool DesktopHostCalls::chooseGiftRates(const std::string& option, GiftRates& out, std::string& error)
{
    if (option.empty()) {
        out = GiftRates::standard();
        return true;
    }
    if (option == GiftRates::kOff) {
        out = GiftRates();
        out.send = false;
        return true;
    }
    std::error_code ec;
    std::ifstream file(option);
    // On Linux a directory can be opened as an input stream, so a successful open alone doesn't
    // show that there is a file to read.
    if (!std::filesystem::is_regular_file(option, ec) || !file) {
        error = "cannot read the gift-bag rate file " + option;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string why;
    if (!GiftRates::parse(text.str(), out, why)) {
        error = option + ": " + why;
        return false;
    }
    return true;
}

void DesktopHostCalls::sendGiftRates(const GiftRates& rates)
{
    if (!rates.send) {
        ze::log("DesktopHost: no gift-bag rates sent; no gift bag is offered");
        return;
    }
    // The table is turned round because the game's call takes one array per bag type, indexed by
    // where-code. The standard row 7, {20, 10, 10}, becomes byType[0][7] = 20, byType[1][7] = 10
    // and byType[2][7] = 10.
    int byType[HostValues::kBagTypes][HostValues::kWhereCodes];
    for (int where = 0; where < HostValues::kWhereCodes; ++where)
        for (int type = 0; type < HostValues::kBagTypes; ++type)
            byType[type][where] = rates.chances[where][type];
    initGiftBagRate(byType[0], byType[1], byType[2], 1);
    ze::log("DesktopHost: gift-bag rates sent");
}

DesktopHostCalls::DesktopHostCalls(const PayAnswer& answer, ze::Scheduler* scheduler)
    : m_answer(answer), m_scheduler(scheduler)
{
}

DesktopHostCalls::~DesktopHostCalls()
{
    // Delayed payments are scheduled with this object as their target, so one call drops them all;
    // a payment still waiting then gets no answer.
    if (m_scheduler)
        m_scheduler->unscheduleAllForTarget(this);
}

void DesktopHostCalls::isMusicOn()
{
    ze::log("DesktopHost: the music setting is ready");
}

// For Approve and Refuse, payOK runs before this function returns, so the caller must be ready for
// the reply during its own call. A refusal is reported as feed id 0.
void DesktopHostCalls::payGold(int feedId)
{
    switch (m_answer.kind) {
    case PayAnswer::Kind::Approve:
        ze::log("DesktopHost: payment of feed id %d approved", feedId);
        payOK(feedId);
        return;
    case PayAnswer::Kind::Refuse:
        ze::log("DesktopHost: payment of feed id %d refused", feedId);
        payOK(0);
        return;
    case PayAnswer::Kind::Never:
        ze::log("DesktopHost: payment of feed id %d left unanswered", feedId);
        return;
    case PayAnswer::Kind::Delay:
        break;
    }
    ze::log("DesktopHost: payment of feed id %d is approved in %g s", feedId, m_answer.delaySeconds);
    // With no scheduler to wait on, a delayed approval is given at once.
    if (!m_scheduler) {
        payOK(feedId);
        return;
    }
    // A one-shot timer of its own per payment, so answers overlap as real ones would.
    std::string key = "hostPay" + std::to_string(++m_timers);
    // The callback holds its own copy of the feed id, so later payments cannot change which one it
    // approves. The counter gives successive payments the keys hostPay1, hostPay2 and so on.
    m_scheduler->schedule(
        [feedId](float) {
            ze::log("DesktopHost: payment of feed id %d approved", feedId);
            payOK(feedId);
        },
        this, static_cast<float>(m_answer.delaySeconds), 0, 0, false, key);
}

void DesktopHostCalls::exitGame()
{
    ze::log("DesktopHost: the phone would ask whether to leave the game");
}

void DesktopHostCalls::moreGame()
{
    ze::log("DesktopHost: the phone would open the page of more games");
}

void DesktopHostCalls::showAdvertisement(int place)
{
    ze::log("DesktopHost: the phone would show advertisement %d", place);
}

// The argument is ignored: the same default is returned whichever point is asked about.
bool DesktopHostCalls::neeedToHideGiftCloseButton(int)
{
    return kHideGiftCloseDefault;
}

int DesktopHostCalls::comeGame()
{
    return 1;
}

bool DesktopHostCalls::channelIsEgame()
{
    return kChannelIsEgameDefault;
}
