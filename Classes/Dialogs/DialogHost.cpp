/*
 * Answers the back key with a log line, nothing more.
 */
#include "Dialogs/DialogHost.h"

#include "engine/base/Log.h"

void DialogHost::onKeyDown() { ze::log("exitGame: no host in this build; the back key does nothing more"); }
