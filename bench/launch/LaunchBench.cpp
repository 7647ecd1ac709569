// Launch to title: the wall time from starting the game process to the title's first frame, and
// the longest loader frame in CPU time of the main thread, with the offscreen back-end (headless)
// and the window back-end under a private Xvfb display. Each is run quiet and beside one busy
// thread per core the process may use; every case runs five times and reports its median and
// worst. The phases: view_ready_ms (the window or framebuffer made and the game's start-up
// done) and loading_ms (the loader's frames, from there to the last item loaded).
// sound_preload_ms is the main thread's wall time in the sound catalogue's preload, which the
// start-up runs before the loader's first frame.
// A quiet core set: `taskset -c 8-11 build/bench/bench_launch` (the game and the busy threads
// keep to those cores). ZESTREL_LAUNCH_BINARY=path runs another build of the game (a comparison).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Launch {
    bool reachedTitle = false;
    double secondsToTitle = 0;
    double secondsToView = 0;
    double secondsToLoaded = 0;
    double longestFrameMs = 0;
    double soundPreloadMs = -1;  // below 0: the game did not say
    int frames = 0;
};

pid_t spawn(const std::vector<std::string>& args, int stderrTo, const std::vector<std::string>& extraEnv)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stderrTo >= 0)
        posix_spawn_file_actions_adddup2(&actions, stderrTo, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs the game until its title has drawn its first frame (or 20 s have passed).
Launch launchOnce(const std::vector<std::string>& options, const std::vector<std::string>& env)
{
    const fs::path data = fs::temp_directory_path() / ("ze_bench_launch_" + std::to_string(::getpid()));
    fs::remove_all(data);
    const char* binary = std::getenv("ZESTREL_LAUNCH_BINARY");
    std::vector<std::string> args{binary && *binary ? binary : ZESTREL_BINARY, "--data-dir", data.string(), "--run-for", "30",
                                  "--log-level", "debug"};
    args.insert(args.end(), options.begin(), options.end());
    int pipeFds[2];
    Launch result;
    if (pipe(pipeFds) != 0)
        return result;
    const auto start = Clock::now();
    const pid_t pid = spawn(args, pipeFds[1], env);
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    const std::regex loaded("items loaded in (\\d+) frames, the longest ([0-9.]+) ms");
    const std::regex sounds("the catalogue's \\d+ sounds took ([0-9.]+) ms of the main thread");
    while (pid > 0 && !result.reachedTitle) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        if (result.secondsToView == 0 && text.find("size = ") != std::string::npos)
            result.secondsToView = now;
        if (result.secondsToLoaded == 0 && text.find(" items loaded in ") != std::string::npos)
            result.secondsToLoaded = now;
        if (text.find("StartScene: first frame drawn") != std::string::npos) {
            result.reachedTitle = true;
            result.secondsToTitle = now;
        }
        if (Clock::now() - start > std::chrono::seconds(20))
            break;
    }
    std::smatch match;
    if (std::regex_search(text, match, loaded)) {
        result.frames = std::stoi(match[1]);
        result.longestFrameMs = std::stod(match[2]);
    }
    if (std::regex_search(text, match, sounds))
        result.soundPreloadMs = std::stod(match[1]);
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    close(pipeFds[0]);
    fs::remove_all(data);
    return result;
}

// One thread per usable core spinning for as long as it lives: the launch under load.
class BusyThreads {
public:
    explicit BusyThreads(int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed))
                    m_spins.fetch_add(1, std::memory_order_relaxed);
            });
    }
    ~BusyThreads()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned long> m_spins{0};
    std::vector<std::thread> m_threads;
};

int usableCores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    return std::max(CPU_COUNT(&set), 1);
}

void report(benchmark::State& state, const std::vector<std::string>& options, const std::vector<std::string>& env)
{
    const BusyThreads load(state.range(0) ? usableCores() : 0);
    double longest = 0;
    double soundPreload = -1;
    double view = 0;
    double loading = 0;
    int frames = 0;
    for (auto _ : state) {
        const Launch launch = launchOnce(options, env);
        if (!launch.reachedTitle) {
            state.SkipWithError("the title never showed");
            return;
        }
        state.SetIterationTime(launch.secondsToTitle);
        longest = std::max(longest, launch.longestFrameMs);
        soundPreload = launch.soundPreloadMs;
        view = launch.secondsToView * 1000;
        loading = (launch.secondsToLoaded - launch.secondsToView) * 1000;
        frames = launch.frames;
    }
    state.counters["view_ready_ms"] = view;
    state.counters["loading_ms"] = loading;
    state.counters["longest_loader_frame_cpu_ms"] = longest;
    if (soundPreload >= 0)  // a build of the game from before the figure does not say
        state.counters["sound_preload_ms"] = soundPreload;
    state.counters["loader_frames"] = frames;
}

// Five runs of one launch each, reported as their median and worst (and mean).
void fiveRuns(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("busy")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

void BM_LaunchToTitleOffscreen(benchmark::State& state)
{
    report(state, {"--headless", "--backend", "offscreen"}, {});
}
BENCHMARK(BM_LaunchToTitleOffscreen)->Apply(fiveRuns);

// A private X server for the window back-end; skipped where Xvfb is not installed.
class Xvfb {
public:
    Xvfb()
    {
        const std::string display = ":" + std::to_string(90 + ::getpid() % 200);
        m_pid = spawn({"/usr/bin/Xvfb", display, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"}, -1, {});
        const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; i < 100 && m_pid > 0 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (m_pid > 0 && fs::exists(socket))
            m_display = display;
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

void BM_LaunchToTitleWindowXvfb(benchmark::State& state)
{
    if (!fs::exists("/usr/bin/Xvfb")) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    static Xvfb server;
    if (server.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    report(state, {"--backend", "window"}, {"DISPLAY=" + server.display(), "SDL_AUDIODRIVER=dummy"});
}
BENCHMARK(BM_LaunchToTitleWindowXvfb)->Apply(fiveRuns);

}  // namespace
