// startup_bench: start-up as the player meets it, whole processes timed from exec to exit.
//   startup_bench [RUNS]   (default 15)
// Each round runs, one after the other so they meet the same machine load:
//   - plain_window: a bare SDL window presenting one frame (bench/PlainWindow.cpp);
//   - the game in a window for one frame (missingline --frames 1), a fresh data folder each time;
//   - the game headless through the loading scene and the main screen's play button to the
//     first frame of the play scene (a script, then exit), a fresh data folder each time.
// Exec to exit is fair to both window programs: each starts SDL, opens its window, presents one
// frame and tears everything down, so a slow start or a slow shutdown counts alike. The window
// rows need a display (DISPLAY); without one they are left out.
// Prints median and worst wall milliseconds and the peak resident set of each row.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    double ms = 0;
    long maxRssKb = 0;
    int status = 0;
};

// Runs argv with its output thrown away; wall time from spawn to exit.
Run Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        run.status = -1;
        return run;
    }
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.maxRssKb = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

struct Row {
    std::string name;
    std::vector<std::string> args;  // "{data}" is replaced by a fresh data folder each run
    std::vector<Run> runs;
    int failures = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const fs::path game = here.parent_path() / "missingline";
    const fs::path plain = here / "plain_window";
    if (!fs::exists(game) || !fs::exists(plain)) {
        std::fprintf(stderr, "startup_bench: build missingline and plain_window first\n");
        return 2;
    }
    const fs::path work = fs::temp_directory_path() / ("startup_bench." + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path script = work / "enter-play.txt";
    std::ofstream(script) << "wait 0.5\nclick BtnPlay\nframes 1\nexpect-text Leveltext LEVEL 1\n";

    std::vector<Row> rows;
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (display) {
        rows.push_back({"plain SDL window, one frame", {plain.string()}, {}, 0});
        rows.push_back({"game window, first frame (--frames 1)",
                        {game.string(), "--data-dir", "{data}", "--frames", "1"},
                        {},
                        0});
    }
    rows.push_back({"headless to the first play frame",
                    {game.string(), "--data-dir", "{data}", "--script", script.string()},
                    {},
                    0});

    int folder = 0;
    for (int i = 0; i < runs; ++i) {
        for (Row& row : rows) {
            std::vector<std::string> args = row.args;
            for (auto& a : args)
                if (a == "{data}") a = (work / ("data" + std::to_string(folder++))).string();
            Run run = Spawn(args);
            if (run.status != 0) ++row.failures;
            row.runs.push_back(run);
        }
    }

    std::printf("start-up, exec to exit, %d runs each, interleaved, %u cores\n", runs,
                std::thread::hardware_concurrency());
    std::printf("%-40s %10s %10s %12s %8s\n", "", "median ms", "worst ms", "peak RSS MB", "failed");
    double plainMedian = 0, windowMedian = 0, plainWorst = 0, windowWorst = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        std::vector<double> ms;
        long rss = 0;
        for (const Run& run : row.runs) {
            ms.push_back(run.ms);
            rss = std::max(rss, run.maxRssKb);
        }
        const double median = Median(ms), worst = *std::max_element(ms.begin(), ms.end());
        std::printf("%-40s %10.1f %10.1f %12.1f %8d\n", row.name.c_str(), median, worst,
                    double(rss) / 1024.0, row.failures);
        if (display && r == 0) plainMedian = median, plainWorst = worst;
        if (display && r == 1) windowMedian = median, windowWorst = worst;
        if (row.name.rfind("headless", 0) == 0)
            std::printf("%-40s %10.2f %10s (goal: median at most 30 ms)\n", "  ratio to 30 ms",
                        median / 30.0, "");
    }
    if (display && plainMedian > 0)
        std::printf("%-40s %10.2f %10.2f (goal: median at most 1.3)\n",
                    "  window first frame / plain window", windowMedian / plainMedian,
                    windowWorst / plainWorst);
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
