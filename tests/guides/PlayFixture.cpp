// The play fixture is shared with the play scene's tests.
#include "../play/PlayFixture.cpp"
