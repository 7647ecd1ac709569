#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// The zestrel-names program run as a child: its stdout is read here, its stderr goes to a file.
class ServiceProcess {
public:
    // Starts the binary with `args`; stderr is written to `stderrFile`.
    ServiceProcess(const std::vector<std::string>& args, const std::string& stderrFile);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // The port of the first "listening on HOST:PORT" line, or -1 when the program ended (or
    // stayed silent for several seconds) before printing one.
    int waitForPort();
    void sendSignal(int signal);
    // The exit status, or -1 when the program did not exit normally (killed by a signal).
    int waitForExit();

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    std::string m_pending;
};
