#pragma once

// The calls in: what the host tells the game. Any thread: they store whole words in the
// session's host values, queue payment answers, or hand their work to the engine's thread.

// Saves the local date and time in the profile, then ends the engine's main loop.
void gameEnd();
// One payment answer: the four payment flags take it (the feed id, or 0 for anything outside
// 1..12, which is a refusal) and the payment ledger settles one waiting payment with it.
void payOK(int feedId);
void payOKAddGold(int feedId);
void payOKAddGold1(int feedId);
void payOKAddGold2(int feedId);
void payOKAddGold3(int feedId);
// Back key by the game (a != 0), the gift bag's button style b, the lottery (c != 0), the gift
// bag's close button (d != 0).
void initData(int a, int b, int c, int d);
// t0, t1, t2: 15 chances each (bag type j's array, indexed by where-code), stored per where-code;
// gift bags are offered at all only with flag != 0.
void initGiftBagRate(const int* t0, const int* t1, const int* t2, int flag);
// 15 prices, one per where-code.
void initPrice_B_Gold(const int* prices);
// Stops every sound effect, then the music.
void pauseMusic();
