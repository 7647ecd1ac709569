#pragma once

// The calls out to the host activity that the loader and the title make. They go through one
// object so that tests can answer for the host. Until the host bridge is part of the game the
// default object answers as a host that lets everything through (ComeGame 1, no channel
// buttons) and does nothing for the calls that only ask the host to act; ScreenHost.cpp is the
// one place that then forwards to the bridge.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // The profile and the sound settings are loaded (once per launch).
    virtual void isMusicOn();
    // Non-zero lets the player enter a play mode from the title.
    virtual int comeGame();
    // Whether the title shows its buttons for more games and about the game.
    virtual bool channelIsEgame();
    virtual void moreGame();
    // place: 1001 title.
    virtual void showAdvertisement(int place);
    // The back key on a screen whose back key belongs to the host.
    virtual void onKeyDown();

    // The host in use.
    static ScreenHost& current();
    // Puts host in place of the default (null restores the default); the caller keeps it alive.
    static void set(ScreenHost* host);
};
