#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ze {

// A source of uniform fractions in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// A seedable 64-bit generator (splitmix64): the same seed gives the same fractions everywhere.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed) : m_state(seed) {}
    double next() override;

private:
    uint64_t m_state;
};

// Replays a fixed list of fractions; when they run out it calls the exhaustion handler once
// per draw and returns 0.
class SequenceRandom : public RandomSource {
public:
    explicit SequenceRandom(std::vector<double> values, std::function<void()> onExhausted = {});
    double next() override;
    size_t used() const { return m_next; }
    bool exhausted() const { return m_exhausted; }

private:
    std::vector<double> m_values;
    size_t m_next = 0;
    bool m_exhausted = false;
    std::function<void()> m_onExhausted;
};

// The engine's one uniform random source, used by the board and the offers.
namespace Random {
double fraction();                                   // uniform in [0, 1)
void setSource(std::unique_ptr<RandomSource> source);  // null restores a clock-seeded default
RandomSource& source();
}

// The C library's 48-bit generator, as the game's design uses it: a draw scaled by 2^-31.
namespace CRandom {
void seed(long seedValue);  // ignored while a fixed seed holds
// Seeds now and holds that seed against later seed() calls (a repeatable run's --seed outlives
// the launch's seeding from the clock); fixed false lets seed() work again.
void setFixedSeed(long seedValue, bool fixed = true);
double fraction();  // lrand48() * 2^-31, in [0, 1) (or the injected source's next fraction)
// Draws from source instead of lrand48 until it is cleared with null (tests fix the draws).
void inject(std::unique_ptr<RandomSource> source);
}

}  // namespace ze
