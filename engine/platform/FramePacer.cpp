/*
 * Works out from the caller's clock how long to wait before a frame, how much time it simulates
 * and whether it is drawn; waitBefore only reads m_last, while next moves it on.
 */
#include "engine/platform/FramePacer.h"

#include <limits>

namespace ze {

namespace {
constexpr double kLongestStepSeconds = 0.25;
}  // namespace

FramePacer::FramePacer(double nowSeconds)
    : m_last(nowSeconds), m_drawFrom(std::numeric_limits<double>::lowest())
{
}

bool FramePacer::fasterThanDisplay(double interval)
{
    return interval < kDisplayRefreshSeconds;
}

double FramePacer::waitBefore(double interval, double nowSeconds) const
{
    if (fasterThanDisplay(interval))
        return 0;
    const double left = m_last + interval - nowSeconds;
    return left > 0 ? left : 0;
}

FramePacer::Frame FramePacer::next(double interval, double nowSeconds)
{
    double elapsed = nowSeconds - m_last;
    m_last = nowSeconds;
    // m_last already holds the real time, so the excess is dropped, not caught up later: a 2 s
    // stall steps 0.25 s.
    if (elapsed > kLongestStepSeconds)
        elapsed = kLongestStepSeconds;
    const bool draw = !fasterThanDisplay(interval) || nowSeconds >= m_drawFrom;
    return {static_cast<float>(elapsed), draw};
}

}  // namespace ze
