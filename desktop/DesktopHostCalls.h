#pragma once

#include <string>

#include "Host/HostCalls.h"
#include "Host/HostValues.h"

namespace ze {
class Scheduler;
class UserDefault;
}

// The desktop program's host: a payment sandbox whose answer is chosen on the command line or
// in the settings store, so a person can try every path of the shop; the gift-bag chances a
// phone's host sends at start-up; advertisements, the page of more games and the exit
// confirmation only log what the phone would do.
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

    // The gift-bag chances sent at launch: per where-code, the chance in percent of each bag type.
    struct GiftRates {
        static constexpr const char* kOff = "off";

        bool send = true;  // false: nothing is sent, so no gift bag is ever offered
        int chances[HostValues::kWhereCodes][HostValues::kBagTypes] = {};

        // Offers a player meets now and then: most often when the title opens and after a win,
        // a paid bag before the exit dialog, the time bag when a play's clock runs out.
        static GiftRates standard();
        // A rate file: one line "WHERE CHANCE0 CHANCE1 CHANCE2" per moment (where-code 0..14,
        // chances 0..100 for bag types 0, 1, 2), "#" to the end of a line is a comment; moments
        // not listed offer nothing. False with the line and the reason otherwise.
        static bool parse(const std::string& text, GiftRates& out, std::string& error);
    };

    // The table of a run: the standard one for an empty option, none for "off", else the rate
    // file the option names; false with a message when that file cannot be read or parsed.
    static bool chooseGiftRates(const std::string& option, GiftRates& out, std::string& error);
    // Tells the game the chances, as a phone's host does once the library is loaded.
    static void sendGiftRates(const GiftRates& rates);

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
