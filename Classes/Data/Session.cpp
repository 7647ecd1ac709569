/*
 * Builds the shared session on the first call; C++11 guarantees one construction even when threads
 * race.
 */
#include "Data/Session.h"

Session& session()
{
    static Session instance;
    return instance;
}
