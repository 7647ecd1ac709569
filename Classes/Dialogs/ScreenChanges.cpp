#include "Dialogs/ScreenChanges.h"

#include "Data/Session.h"
#include "engine/base/Log.h"

void ScreenChanges::request(ScreenChange change)
{
    ze::log("Dialogs: screen change %d requested, but this build has no loading layer to carry it out",
            static_cast<int>(change));
}

ScreenChange ScreenChanges::leavingPlay()
{
    return session().curMode ? ScreenChange::GameToChallenge : ScreenChange::GameToMain;
}
