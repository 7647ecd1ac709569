// zestrel-names: the name-check service of the first login.
#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include <pthread.h>
#include <unistd.h>

#include "NameServer.h"
#include "NameStore.h"
#include "ServiceOptions.h"

// Exits with 2 for a bad command line, 1 when the store, the port or the listener fails, and 0
// after --help or a requested stop.
int main(int argc, char** argv)
{
    using names::ServiceOptions;
    ServiceOptions options;
    std::string error;
    if (!ServiceOptions::parse(argc, argv, options, error)) {
        std::cerr << "zestrel-names: " << error << "\n\n" << ServiceOptions::usage();
        return 2;
    }
    if (options.help) {
        std::cout << ServiceOptions::usage();
        return 0;
    }

    // Blocked before any thread starts, so every thread inherits the mask and the stop signals
    // reach only the sigwait below, never a worker in the middle of a claim.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up early would otherwise kill the process on a write to its socket; with
    // the signal ignored the write just fails.
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<names::NameStore> store = names::NameStore::open(options.dbPath, error);
    if (!store) {
        std::cerr << "zestrel-names: " << error << '\n';
        return 1;
    }
    names::NameServer server(*store, std::cerr);
    const int port = server.bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "zestrel-names: cannot listen on " << options.host << ':' << options.port << '\n';
        return 1;
    }
    std::cout << "listening on " << options.host << ':' << port << std::endl;

    std::atomic<bool> stopping{false};
    std::atomic<bool> listenerFailed{false};
    std::thread listener([&] {
        const bool ok = server.run();
        // Here run() has returned without a stop request while main waits in sigwait, so a SIGTERM
        // to the own process wakes it. It is blocked in both threads and stays pending until
        // sigwait takes it.
        if (!stopping) {
            listenerFailed = !ok;
            kill(getpid(), SIGTERM);
        }
    });

    int signal = 0;
    sigwait(&stopSignals, &signal);
    // Set before server.stop(), so that the listener thread does not take the return of run() that
    // follows for a breakdown.
    stopping = true;
    if (!listenerFailed)
        std::cerr << "zestrel-names: " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << ", stopping\n";
    server.stop();
    listener.join();
    // The store may go only after the join, since requests use it until run() has returned.
    store.reset();
    if (listenerFailed) {
        std::cerr << "zestrel-names: the listener stopped unexpectedly\n";
        return 1;
    }
    std::cerr << "zestrel-names: stopped\n";
    return 0;
}
