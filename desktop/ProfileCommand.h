#pragma once

// `zestrel profile [--data-dir DIR] [--set KEY=VALUE ...]`: prints the saved profile as one JSON
// object (every store key with the value the game would load), after applying and saving any
// changes. argv[0] is "profile". Exit status 0, 1 when the changes could not be saved, 2 for a
// malformed command line, an unknown key or a value of the wrong type.
int runProfileCommand(int argc, char** argv);
