/*
 * Starts the service as a child process with its stdout on a pipe and its stderr in a file, and
 * lets a test read its port, signal it and collect its exit code. m_pid holds the child until
 * waitForExit() reaps it and sets it to -1, so signals belong before that call. Text read from the
 * pipe gathers in m_pending until a full line is there.
 */
#include "ServiceProcess.h"

#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this; it passes the test's environment on to the
// child.
extern char** environ;

namespace {

// Only a guard against a hung child; a healthy start takes milliseconds.
constexpr int startGuardMs = 10000;

}  // namespace

ServiceProcess::ServiceProcess(const std::vector<std::string>& args, const std::string& stderrFile)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: the write end must become stdout before both
    // original pipe descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<char*> argv;
    std::string binary = ZESTREL_NAMES_BINARY;
    argv.push_back(binary.data());
    // argv needs writable pointers, so the arguments are copied. The copies must stay alive and
    // unchanged until the spawn, as argv points into them.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept its write end open, the pipe would not report end-of-file when the child
    // exits, and waitForPort() would sit out its whole timeout.
    close(pipeFds[1]);
    m_stdout = pipeFds[0];
    if (spawned != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start " + binary);
    }
}

ServiceProcess::~ServiceProcess()
{
    // A child that was already reaped has m_pid at -1 and is skipped. Without the check, kill()
    // would take -1 to mean every process it may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    close(m_stdout);
}

int ServiceProcess::waitForPort()
{
    const std::string prefix = "listening on ";
    for (;;) {
        // Buffered lines are used up before the pipe is read again, because one read may bring
        // several lines or only part of one.
        const std::size_t newline = m_pending.find('\n');
        if (newline != std::string::npos) {
            const std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            const std::size_t colon = line.rfind(':');
            if (line.rfind(prefix, 0) == 0 && colon != std::string::npos)
                return std::stoi(line.substr(colon + 1));
            continue;
        }
        pollfd ready{m_stdout, POLLIN, 0};
        // Zero means the guard time passed without output, a negative value an error. The time
        // starts anew for each read.
        if (poll(&ready, 1, startGuardMs) <= 0)
            return -1;
        char buffer[256];
        const ssize_t got = read(m_stdout, buffer, sizeof buffer);
        // Zero bytes is end-of-file: the child has closed its stdout, normally by ending.
        if (got <= 0)
            return -1;
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
}

void ServiceProcess::sendSignal(int signal)
{
    kill(m_pid, signal);
}

int ServiceProcess::waitForExit()
{
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, 0);
    // The pid is given up once waited for, so that the destructor neither signals nor waits for it
    // again.
    m_pid = -1;
    if (done <= 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
