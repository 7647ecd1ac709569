#pragma once

// `zestrel board [CASE.json]`: runs one board operation on a board given as JSON (from the file,
// or standard input) with the game's own board code, and prints what happened as JSON.
// argv[0] is "board". Exit status 0 on success, 2 for bad input, 3 when the given random
// fractions ran out.
int runBoardCommand(int argc, char** argv);
