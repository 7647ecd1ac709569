#pragma once

#include <string>

namespace names {

// The command line of zestrel-names.
struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = -1;  // 0 lets the system choose a free port
    std::string dbPath;
    bool help = false;

    // False with a message when the arguments are malformed or the port or database is missing.
    static bool parse(int argc, const char* const* argv, ServiceOptions& out, std::string& error);
    static const char* usage();
};

}  // namespace names
