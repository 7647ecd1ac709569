#pragma once

#include <string>
#include <utility>
#include <vector>

// The screenshots a run was asked for (game time → PNG path), each taken of the first frame
// drawn at or after its time; those still waiting when the run ends are taken of its last frame.
// With drawing on demand (a headless run) only the frames a screenshot reads are drawn: a frame
// is the same picture whether or not the frames before it were drawn, since each starts afresh.
class ScreenshotSchedule {
public:
    ScreenshotSchedule(std::vector<std::pair<double, std::string>> shots, bool printPaths, double runForSeconds);

    // On demand, pictures are also uploaded only once a drawn frame shows them.
    void setDrawingOnDemand(bool onDemand);

    // Around each frame, with the game time before it and after it.
    void beforeFrame(double gameTime);
    void afterFrame(double gameTime);
    // Once the loop is over: what still waits is taken of what the view holds, if it can be.
    void finish();

    bool failed() const { return m_failed; }

private:
    bool dueBy(double gameTime) const;
    bool isLastFrame(double gameTime) const;
    void take(double gameTime);

    std::vector<std::pair<double, std::string>> m_pending;
    bool m_print;
    double m_runFor;
    bool m_onDemand = false;
    bool m_failed = false;
};
