#include "DesktopHostCalls.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Host/HostCallsIn.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/storage/UserDefault.h"

bool DesktopHostCalls::PayAnswer::parse(const std::string& text, PayAnswer& out)
{
    static constexpr const char* kDelay = "delay=";
    if (text == "approve" || text == "refuse" || text == "never") {
        out.kind = text == "approve" ? Kind::Approve : text == "refuse" ? Kind::Refuse : Kind::Never;
        out.delaySeconds = 0;
        return true;
    }
    if (text.rfind(kDelay, 0) != 0 || text.size() == std::char_traits<char>::length(kDelay))
        return false;
    const char* number = text.c_str() + std::char_traits<char>::length(kDelay);
    char* end = nullptr;
    errno = 0;
    double seconds = std::strtod(number, &end);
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
    std::snprintf(text, sizeof text, "delay=%g", delaySeconds);
    return text;
}

DesktopHostCalls::PayAnswer DesktopHostCalls::chooseAnswer(const std::string& option, const ze::UserDefault& store)
{
    PayAnswer answer;
    std::string text = option.empty() ? store.getStringForKey(kSettingKey) : option;
    if (!text.empty() && !PayAnswer::parse(text, answer))
        ze::log("DesktopHost: unknown payment answer \"%s\" in the setting %s; payments are approved", text.c_str(),
                kSettingKey);
    return answer;
}

DesktopHostCalls::DesktopHostCalls(const PayAnswer& answer, ze::Scheduler* scheduler)
    : m_answer(answer), m_scheduler(scheduler)
{
}

DesktopHostCalls::~DesktopHostCalls()
{
    if (m_scheduler)
        m_scheduler->unscheduleAllForTarget(this);
}

void DesktopHostCalls::isMusicOn()
{
    ze::log("DesktopHost: the music setting is ready");
}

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
    if (!m_scheduler) {
        payOK(feedId);
        return;
    }
    // A one-shot timer of its own per payment, so answers overlap as real ones would.
    std::string key = "hostPay" + std::to_string(++m_timers);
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
