// Linked into every test program: the tests read and write the player's files under the same
// name as the program does, so a store written by one reads in the other.
#include "AppIdentity.h"

namespace {

const bool named = (AppIdentity::apply(), true);

}  // namespace
