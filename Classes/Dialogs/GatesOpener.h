#pragma once

// What the gates dialog asks of the screen it was opened on (the map): the dialog finds it as its
// parent, so a screen without it simply gets no refresh.
class GatesOpener {
public:
    virtual ~GatesOpener() = default;
    // The heart count has changed: redraw the counter and its clock.
    virtual void initHeart() = 0;
};
