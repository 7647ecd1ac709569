#pragma once

#include <string>

#include "Host/HostCalls.h"

namespace ze {
class Scheduler;
class UserDefault;
}

// The desktop program's host: a payment sandbox whose answer is chosen on the command line or
// in the settings store, so a person can try every path of the shop; advertisements, the page
// of more games and the exit confirmation only log what the phone would do.
class DesktopHostCalls : public HostCalls {
public:
    // The settings-store key of the payment answer (a --host-pay value).
    static constexpr const char* kSettingKey = "hostPay";

    struct PayAnswer {
        enum class Kind { Approve, Refuse, Never, Delay } kind = Kind::Approve;
        double delaySeconds = 0;  // Delay: approve after this much game time

        // "approve", "refuse", "never" or "delay=SECONDS" (finite, 0 or more); false otherwise.
        static bool parse(const std::string& text, PayAnswer& out);
        std::string describe() const;
    };

    // Timers of delayed answers run on scheduler (game time: they stop while the game is paused).
    DesktopHostCalls(const PayAnswer& answer, ze::Scheduler* scheduler);
    ~DesktopHostCalls() override;
    DesktopHostCalls(const DesktopHostCalls&) = delete;
    DesktopHostCalls& operator=(const DesktopHostCalls&) = delete;

    // The answer of a run: option when given, else the store's setting, else approve; a bad
    // setting is logged and approves.
    static PayAnswer chooseAnswer(const std::string& option, const ze::UserDefault& store);

    const PayAnswer& answer() const { return m_answer; }

    void isMusicOn() override;
    void payGold(int feedId) override;
    void exitGame() override;
    void moreGame() override;
    void showAdvertisement(int place) override;
    bool neeedToHideGiftCloseButton(int point) override;
    int comeGame() override;
    bool channelIsEgame() override;

private:
    PayAnswer m_answer;
    ze::Scheduler* m_scheduler;
    int m_timers = 0;
};
