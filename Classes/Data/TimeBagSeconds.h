#pragma once

// The play seconds that time bags have paid for and no play has received yet. A time bag whose
// payment is answered after its play has ended, or after a restart, cannot add its seconds to
// that play: they are kept in the settings store beside the profile until a play's clock next
// runs out. A time bag answered while its play still runs takes them at once.
class TimeBagSeconds {
public:
    static constexpr const char* kKey = "timeBagSecondsOwed";
    static constexpr int kMaxOwed = 24 * 3600;  // a damaged or absurd store value is cut down to this

    // Adds seconds to what is owed, in memory: the next save of the profile (the ledger's, right
    // after a credit) stores them together with the bag's props.
    static void owe(int seconds);
    static int owed();
    // All that is owed, 0 when nothing is, and saves at once that it has been taken.
    static int take();
};
