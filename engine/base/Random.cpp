/*
 * Provides two independent streams of fractions, Random and CRandom, each able to draw from a
 * substituted source. Random creates its clock-seeded generator on first use; CRandom uses the C
 * library's global state unless a source is injected.
 */
#include "engine/base/Random.h"

#include <chrono>
#include <cstdlib>
#include <utility>

namespace ze {

double SeededRandom::next()
{
    // The state steps by a constant, wrapping modulo 2^64; the lines below mix a copy, so the
    // output never feeds back into it.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits, which a double holds exactly; the largest result is 1 - 2^-53, never
    // 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

SequenceRandom::SequenceRandom(std::vector<double> values, std::function<void()> onExhausted)
    : m_values(std::move(values)), m_onExhausted(std::move(onExhausted))
{
}

double SequenceRandom::next()
{
    if (m_next < m_values.size())
        return m_values[m_next++];
    m_exhausted = true;
    if (m_onExhausted)
        m_onExhausted();
    return 0.0;
}

namespace Random {

namespace {
std::unique_ptr<RandomSource>& slot()
{
    static std::unique_ptr<RandomSource> s;
    return s;
}
std::unique_ptr<RandomSource> makeDefault()
{
    auto seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return std::make_unique<SeededRandom>(seed);
}
}

double fraction()
{
    return source().next();
}

void setSource(std::unique_ptr<RandomSource> source)
{
    slot() = source ? std::move(source) : makeDefault();
}

RandomSource& source()
{
    if (!slot())
        slot() = makeDefault();
    return *slot();
}

}  // namespace Random

namespace CRandom {

namespace {
bool s_fixed = false;
std::unique_ptr<RandomSource> s_injected;
}

void seed(long seedValue)
{
    if (!s_fixed)
        srand48(seedValue);
}

void setFixedSeed(long seedValue, bool fixed)
{
    // Calls srand48 directly, so it reseeds even while an earlier fixed seed holds.
    srand48(seedValue);
    s_fixed = fixed;
}

double fraction()
{
    if (s_injected)
        return s_injected->next();
    // lrand48 returns 0 to 2^31 - 1, so a draw of 2^30 gives 0.5.
    return static_cast<double>(lrand48()) * 0x1.0p-31;
}

void inject(std::unique_ptr<RandomSource> source)
{
    s_injected = std::move(source);
}

}  // namespace CRandom
}  // namespace ze
