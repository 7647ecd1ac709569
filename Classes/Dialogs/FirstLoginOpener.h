#pragma once

// What the first-login dialog asks of the screen that opened it (the title): the dialog finds it
// as its parent once a name is accepted; any other parent gets nothing.
class FirstLoginOpener {
public:
    virtual ~FirstLoginOpener() = default;
    // The first-time guide that follows the first login.
    virtual void newGuide0() = 0;
};
