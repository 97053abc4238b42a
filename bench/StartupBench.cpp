// startup_bench: start-up as the player meets it, whole processes timed from exec to exit.
//   startup_bench [RUNS]             (default 15) a table
//   startup_bench --figures [RUNS]   the same runs as bench/run's figure lines instead
// Each round runs, one after the other so they meet the same machine load:
//   - plain_window: a bare SDL window presenting one frame (bench/PlainWindow.cpp);
//   - the game in a window for one frame (missingline --frames 1), a fresh data folder each time;
//   - the game headless through the loading scene and the main screen's play button to the
//     first frame of the play scene (a script, then exit), a fresh data folder each time.
// Two times per run: exec to the first frame on screen, and exec to exit. The first is what the
// player waits for: bench/FirstPresentProbe.cpp, preloaded into both window programs alike,
// writes a byte to a pipe when the first SDL_RenderPresent returns. The second adds the
// shutdown, which each program does in full (SDL's video stopped, everything torn down). The
// window rows need a display (DISPLAY); without one they are left out.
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
    double presentMs = 0;  // exec to the first present; 0 when not probed or never presented
    double ms = 0;
    long maxRssKb = 0;
    int status = 0;
};

// Runs argv with its output thrown away; wall time from spawn to exit and, with `probe` (the
// first-present probe's path), to the first present.
Run Spawn(const std::vector<std::string>& args, const std::string& probe) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    std::vector<std::string> extra;
    if (!probe.empty() && pipe2(pipeFds, O_CLOEXEC) == 0) {
        fcntl(pipeFds[1], F_SETFD, 0);  // the child inherits the writing end
        extra = {"LD_PRELOAD=" + probe, "ML_FIRST_PRESENT_FD=" + std::to_string(pipeFds[1])};
    }
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (auto& e : extra) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    auto since = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    if (spawned != 0) {
        if (pipeFds[0] >= 0) close(pipeFds[0]);
        run.status = -1;
        return run;
    }
    if (pipeFds[0] >= 0) {
        char byte = 0;
        if (read(pipeFds[0], &byte, 1) == 1) run.presentMs = since();
        close(pipeFds[0]);
    }
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.ms = since();
    run.maxRssKb = usage.ru_maxrss;
    return run;
}

struct Row {
    std::string name;
    bool window = false;
    std::vector<std::string> args;  // "{data}" is replaced by a fresh data folder each run
    std::vector<Run> runs;
    int failures = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// One bench/run figure line: "figure KEY MEDIAN WORST RUNS".
void PrintFigure(const char* key, std::vector<double> values) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    std::printf("figure %s %.4f %.4f %zu\n", key, Median(values), values.back(), values.size());
}

}  // namespace

int main(int argc, char** argv) {
    const bool figureLines = argc > 1 && std::string(argv[1]) == "--figures";
    const int first = figureLines ? 2 : 1;
    const int runs = argc > first ? std::max(1, std::atoi(argv[first])) : 15;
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
        rows.push_back({"plain SDL window, one frame", true, {plain.string()}, {}, 0});
        rows.push_back({"game window, one frame (--frames 1)",
                        true,
                        {game.string(), "--data-dir", "{data}", "--frames", "1"},
                        {},
                        0});
    }
    rows.push_back({"headless to the first play frame",
                    false,
                    {game.string(), "--data-dir", "{data}", "--script", script.string()},
                    {},
                    0});
    const std::string probe = (here / "libfirst_present_probe.so").string();

    int folder = 0;
    for (int i = 0; i < runs; ++i) {
        for (Row& row : rows) {
            std::vector<std::string> args = row.args;
            for (auto& a : args)
                if (a == "{data}") a = (work / ("data" + std::to_string(folder++))).string();
            Run run = Spawn(args, row.window ? probe : std::string());
            if (run.status != 0 || (row.window && run.presentMs == 0)) ++row.failures;
            row.runs.push_back(run);
        }
    }

    if (figureLines) {
        auto column = [](const Row& row, double Run::*field) {
            std::vector<double> out;
            for (const Run& run : row.runs) out.push_back(run.*field);
            return out;
        };
        for (const Row& row : rows)
            if (row.failures > 0) {
                std::fprintf(stderr, "startup_bench: %s failed %d of %d runs\n", row.name.c_str(),
                             row.failures, runs);
                return 1;
            }
        if (display) {
            const Row &plainRow = rows[0], &gameRow = rows[1];
            std::vector<double> ratio;
            for (std::size_t i = 0; i < gameRow.runs.size(); ++i)
                ratio.push_back(gameRow.runs[i].presentMs / plainRow.runs[i].presentMs);
            PrintFigure("window_first_frame", column(gameRow, &Run::presentMs));
            PrintFigure("plain_window_frame", column(plainRow, &Run::presentMs));
            PrintFigure("window_first_frame_ratio", ratio);
        }
        PrintFigure("headless_first_play", column(rows.back(), &Run::ms));
        std::error_code ec;
        fs::remove_all(work, ec);
        return 0;
    }
    std::printf("start-up, whole processes, %d runs each, interleaved, %u cores\n", runs,
                std::thread::hardware_concurrency());
    std::printf("%-38s %21s %21s %9s %6s\n", "", "exec to first present", "exec to exit",
                "peak RSS", "failed");
    std::printf("%-38s %10s %10s %10s %10s %9s\n", "", "median ms", "worst ms", "median ms",
                "worst ms", "MB");
    struct Figures {
        double present = 0, presentWorst = 0, exit = 0, exitWorst = 0;
    };
    std::vector<Figures> figures;
    for (const Row& row : rows) {
        std::vector<double> present, exit;
        long rss = 0;
        for (const Run& run : row.runs) {
            present.push_back(run.presentMs);
            exit.push_back(run.ms);
            rss = std::max(rss, run.maxRssKb);
        }
        Figures f{Median(present), *std::max_element(present.begin(), present.end()), Median(exit),
                  *std::max_element(exit.begin(), exit.end())};
        figures.push_back(f);
        if (row.window)
            std::printf("%-38s %10.1f %10.1f %10.1f %10.1f %9.1f %6d\n", row.name.c_str(),
                        f.present, f.presentWorst, f.exit, f.exitWorst, double(rss) / 1024.0,
                        row.failures);
        else
            std::printf("%-38s %10s %10s %10.1f %10.1f %9.1f %6d\n", row.name.c_str(), "", "",
                        f.exit, f.exitWorst, double(rss) / 1024.0, row.failures);
    }
    if (display) {
        const Figures &plainRun = figures[0], &gameRun = figures[1];
        std::printf("%-38s %10.2f %10.2f %10.2f %10.2f (goal: at most 1.3)\n",
                    "game window / plain window", gameRun.present / plainRun.present,
                    gameRun.presentWorst / plainRun.presentWorst, gameRun.exit / plainRun.exit,
                    gameRun.exitWorst / plainRun.exitWorst);
    }
    std::printf("%-38s %10s %10s %10.2f %10.2f (goal: median at most 30 ms)\n", "headless / 30 ms",
                "", "", figures.back().exit / 30.0, figures.back().exitWorst / 30.0);
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
