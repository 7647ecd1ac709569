// The desktop host of the game and its tools.
#include "GameRun.h"

int main(int argc, char** argv)
{
    return runZestrel(argc, argv);
}
