#pragma once

namespace ze {

// The pacing both frame loops share, on a clock in seconds the loop reads. An interval shorter
// than the display's refresh (the launch loader's) asks for frames as fast as they come: those
// follow each other undrawn until a draw is due, as a picture more per refresh would only wait
// for the display. Any longer interval draws every frame.
class FramePacer {
public:
    static constexpr double kDisplayRefreshSeconds = 1.0 / 60;

    explicit FramePacer(double nowSeconds);

    static bool fasterThanDisplay(double interval);

    // How long a frame at this interval still waits at nowSeconds; 0 for frames faster than
    // the display, which never wait.
    double waitBefore(double interval, double nowSeconds) const;

    struct Frame {
        float dt;
        bool draw;
    };
    // Starts the frame at nowSeconds: it simulates the time since the previous one, at most a
    // quarter second (a stall, a debugger or a hidden page must not fling the game forward).
    Frame next(double interval, double nowSeconds);

    // Frames faster than the display are drawn again from this time on; until the first call,
    // the first of them is drawn.
    void drawFrom(double seconds) { m_drawFrom = seconds; }

private:
    double m_last;
    double m_drawFrom;
};

}  // namespace ze
