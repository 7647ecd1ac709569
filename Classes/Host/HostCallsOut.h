#pragma once

// The calls out: what the game asks of the host, through the host HostBridge has (the answers
// below when there is none). Engine thread only. Payments go through the ledger
// (HostBridge::ledger()->request), which records them before it calls payGold.
void IsMusicOn();
void payGold(int feedId);
void onKeyDown();
void moreGame();
void showAdvertisement(int place);
bool neeedToHideGiftCloseButton(int point);  // default false
int ComeGame();                              // default 1
bool channelIsEgame();                       // default false
