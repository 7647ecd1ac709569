// A 90-s headless bot play of level 5 with the offscreen back-end, as a whole process: its peak
// memory, and how many times faster than real time it runs. Drawn on demand (the headless
// default: only the frames a screenshot reads; here none) and drawing every frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kGameSeconds = 90;

struct Run {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

Run runPlay(bool drawEveryFrame)
{
    namespace fs = std::filesystem;
    // The process id keeps two benchmark processes out of each other's profile. Removing the
    // folder before and after the play makes every run start from an empty one.
    const fs::path data = fs::temp_directory_path() / ("ze_bench_headless_" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::vector<std::string> args{ZESTREL_BINARY, "--headless",     "--backend", "offscreen", "--play",
                                  "level=5",      "--autoplay",     "--seed",    "1",         "--run-for",
                                  std::to_string(kGameSeconds), "--data-dir", data.string()};
    if (drawEveryFrame)
        args.emplace_back("--draw-every-frame");
    // These pointers refer to the strings in args, so args must not change from here on; the
    // optional flag is therefore added before.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // The game's output is thrown away, so the speed of a terminal does not enter the timing.
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child. A total over all children would carry the larger
    // peak of an earlier play into the next figure.
    if (started && wait4(pid, &status, 0, &usage) == pid) {
        run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // User and system time together: 4.2 s and 0.3 s give 4.5 s.
        run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        run.peakMegabytes = double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
        // A play ended by a signal or with a non-zero code does not count, and one that could not
        // be started leaves ok false as well.
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    fs::remove_all(data);
    return run;
}

void BM_HeadlessPlay(benchmark::State& state)
{
    Run run;
    for (auto _ : state) {
        run = runPlay(state.range(0) != 0);
        if (!run.ok) {
            state.SkipWithError("the headless play failed");
            return;
        }
        // Only the child's own wall time is reported, without the clearing of its folder.
        state.SetIterationTime(run.wallSeconds);
    }
    state.counters["peak_MB"] = run.peakMegabytes;
    state.counters["cpu_s"] = run.cpuSeconds;
    // A play of 4.5 s would give 90 / 4.5 = 20. A failed run has returned before this division.
    state.counters["times_real_time"] = kGameSeconds / run.wallSeconds;
}
// One iteration is one whole play, so each of the two drawing modes is played once.
BENCHMARK(BM_HeadlessPlay)->ArgName("draw_every_frame")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
