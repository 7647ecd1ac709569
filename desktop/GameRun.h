#pragma once

// Runs the game or one of its subcommands for a command line; the process exit status.
int runZestrel(int argc, char** argv);
