/*
 * Turns the command line into a ServiceOptions or a message for the user. parse() walks the
 * arguments once from left to right and stops at the first error or at --help; after the walk it
 * checks that the port and the database were given.
 */
#include "ServiceOptions.h"

#include <charconv>
#include <string_view>

namespace names {

namespace {

bool parsePort(std::string_view text, int& port)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "80a" yields 80 with `end`
    // short of the text's end and is rejected. Empty text, or a number too big for an int, sets
    // `ec`. On failure `port` keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535)
        return false;
    port = value;
    return true;
}

}  // namespace

bool ServiceOptions::parse(int argc, const char* const* argv, ServiceOptions& out, std::string& error)
{
    out = ServiceOptions();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Help wins over a missing port or database and over whatever follows it, but not over
            // an error further left.
            out.help = true;
            return true;
        }
        if (arg != "--port" && arg != "--db" && arg != "--host") {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like: `--db --port` names a file
        // "--port". A repeated option replaces the earlier value.
        const std::string_view value = argv[++i];
        if (arg == "--port" && !parsePort(value, out.port)) {
            error = "--port takes a number from 0 to 65535, not \"" + std::string(value) + "\"";
            return false;
        }
        if (arg == "--db")
            out.dbPath = value;
        if (arg == "--host")
            out.host = value;
    }
    if (out.port < 0) {
        error = "--port is missing";
        return false;
    }
    if (out.dbPath.empty()) {
        error = "--db is missing";
        return false;
    }
    return true;
}

const char* ServiceOptions::usage()
{
    return "usage: zestrel-names --port P --db FILE [--host H]\n"
           "\n"
           "The name-check service of Zestrel's first login. GET /cnw?ch=NAME answers \"0\" and\n"
           "claims NAME when it is free, \"1\" when it is taken; a NAME that is not 1 to 31 ASCII\n"
           "letters and digits gets status 400 with the reason. Every other path gets 404.\n"
           "\n"
           "  --port P     the TCP port; 0 picks a free one (printed as \"listening on HOST:PORT\")\n"
           "  --db FILE    the SQLite file of claimed names, created when missing\n"
           "  --host H     the address to listen on (default 127.0.0.1)\n"
           "  --help       this text\n"
           "\n"
           "Requests are logged on stderr, one line each. SIGTERM or SIGINT stops the service\n"
           "cleanly: requests in flight finish, the database is closed, the exit status is 0.\n";
}

}  // namespace names
