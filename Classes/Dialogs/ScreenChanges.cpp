/*
 * Hands a dialog's target to LoadScene by its number, so the values of both enums must agree.
 */
#include "Dialogs/ScreenChanges.h"

#include "Data/Session.h"
#include "Scene/LoadScene.h"

void ScreenChanges::request(ScreenChange change) { LoadScene::request(static_cast<SceneChangeEnum>(change)); }

ScreenChange ScreenChanges::leavingPlay()
{
    // Any mode but 0 counts as challenge.
    return session().curMode ? ScreenChange::GameToChallenge : ScreenChange::GameToMain;
}
