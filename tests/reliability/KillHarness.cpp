// kill_harness: plays the headless game level after level and kills it with SIGKILL at random
// moments, then checks what the next start finds: the store opens as it is, the progress keys
// agree with each other, nothing a finished solve wrote is lost, nothing is ahead of what was
// played, and play goes on at the stored level.
//
//   kill_harness --game build/release/missingline [--kills 500] [--seed N] [--levels 6]
//
// Each run plays a session script from the level the store says to open. Half of the kills come
// at a random time of the run, half right after a random one of the run's writes to the store's
// files (seen through inotify), where a half-finished group of writes would show. A solve counts
// as finished when the game has sent its level report, which it does after the transaction that
// holds the solve's progress writes has been committed (nothing here holds the store's lock, so
// no write waits for a later frame). Exit 0 when every check held.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/ContentDir.h"
#include "engine/device/DeviceId.h"
#include "engine/store/Store.h"
#include "net/RemoteConfigData.h"
#include "shell/PlayScene.h"
#include "tests/reliability/Progress.h"
#include "tools/leveltool/Solutions.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using reliability::Progress;

constexpr auto kHungAfter = std::chrono::seconds(60);  // a run this long has stopped playing

// ---- the session a run plays ----

// The shipped rating schedule (no remote configuration reaches a headless run): the prompt comes
// on solving level Rate_levelStartShow, or, once it has come but was never answered, after every
// Rate_indexShow solves of a run. It covers the next-level button, so the script answers it.
class RatingPrompt {
public:
    explicit RatingPrompt(const Progress& stored)
        : answered_(stored.isRate), shown_(stored.isshowrate) {}
    // Whether solving `level` brings the prompt up (and the script then answers it).
    bool ComesAfterSolving(int level) {
        const DataRemote schedule;
        if (answered_) return false;
        bool comes = false;
        if (shown_) {
            comes = ++solvesSinceShown_ >= schedule.Rate_indexShow;
        } else if (level == schedule.Rate_levelStartShow) {
            comes = shown_ = true;
        }
        if (comes) answered_ = true;
        return comes;
    }

private:
    bool answered_, shown_;
    int solvesSinceShown_ = 0;
};

struct Session {
    std::string script;
    int first = 1, last = 1;  // the levels whose strokes it draws
};

class Sessions {
public:
    explicit Sessions(const Vorlicket::PlaySceneContent& content) : content_(content) {}
    int lastLevel() const { return content_.settings.playableMaximum; }

    // From the stored level to open, `levels` levels in order, each solved and left through the
    // next-level button (but the last playable one); empty when a level has no solving stroke.
    std::optional<Session> From(const Progress& stored, int levels) {
        Session s;
        s.first = stored.LevelToOpen();
        s.last = std::min(s.first + levels - 1, lastLevel());
        std::ostringstream out;
        out << "wait 0.5\nclick BtnPlay\nframes 2\nexpect-text Leveltext LEVEL " << s.first << "\n";
        RatingPrompt rating(stored);
        for (int level = s.first; level <= s.last; ++level) {
            const std::string* stroke = StrokeFor(level);
            if (!stroke) return std::nullopt;
            out << *stroke << "wait 1.6\n";
            if (rating.ComesAfterSolving(level)) out << "click Star1\nframes 10\n";
            if (level < lastLevel())
                out << "click NextLv\nframes 1\nexpect-text Leveltext LEVEL " << level + 1 << "\n";
        }
        s.script = out.str();
        return s;
    }

private:
    const std::string* StrokeFor(int level) {
        if (auto it = strokes_.find(level); it != strokes_.end()) return &it->second;
        auto solution = leveltool::SolutionForLevel(content_.catalogue, *content_.templates, level);
        if (!solution) {
            std::cerr << "kill_harness: level " << level << ": " << solution.error() << "\n";
            return nullptr;
        }
        return &(strokes_[level] = leveltool::StrokeScriptLine(solution->stroke));
    }

    const Vorlicket::PlaySceneContent& content_;
    std::map<int, std::string> strokes_;
};

// ---- one run of the game, and its kill ----

struct KillPlan {
    bool afterWrite = false;          // else at a time after the start
    int write = 0;                    // afterWrite: the write to the store's files that triggers it
    std::chrono::microseconds at{0};  // the time after the start, or after that write

    std::string Describe() const {
        if (!afterWrite) return "at " + std::to_string(at.count()) + " us";
        return "after store write " + std::to_string(write) + " + " + std::to_string(at.count()) +
               " us";
    }
};

struct RunOutcome {
    bool killed = false;
    bool hung = false;
    int exitCode = 0;  // when neither killed nor hung
    int writes = 0;    // writes to the store's files seen during the run
    std::chrono::microseconds took{0};
};

// Watches a data folder for writes to the store's files (the database, its -wal and -journal).
class StoreWrites {
public:
    StoreWrites() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~StoreWrites() {
        if (fd_ >= 0) close(fd_);
    }
    bool Watch(const std::string& dir) {
        if (watch_ >= 0) inotify_rm_watch(fd_, watch_);
        watch_ = inotify_add_watch(fd_, dir.c_str(), IN_MODIFY);
        return watch_ >= 0;
    }
    int fd() const { return fd_; }
    // The writes reported since the last call.
    int Take() {
        alignas(inotify_event) char buffer[4096];
        int writes = 0;
        ssize_t n;
        while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                if (event->len && std::string_view(event->name).starts_with(engine::kPrefsFileName))
                    ++writes;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return writes;
    }

private:
    int fd_;
    int watch_ = -1;
};

struct GameCommand {
    std::string game, contentDir, configFile;
};

RunOutcome RunGame(const GameCommand& command, const std::string& dataDir,
                   const std::string& scriptFile, const std::string& logFile, std::uint32_t seed,
                   const std::optional<KillPlan>& plan, StoreWrites& writes) {
    std::vector<std::string> args{command.game, "--data-dir",       dataDir,
                                  "--config",   command.configFile, "--script",
                                  scriptFile,   "--seed",           std::to_string(seed)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"MISSINGLINE_CONTENT=" + command.contentDir};
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("MISSINGLINE_CONTENT=")) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    writes.Take();  // forget what came before this run
    RunOutcome out;
    const auto start = Clock::now();
    pid_t pid = -1;
    int spawned =
        posix_spawn(&pid, command.game.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        std::cerr << "kill_harness: cannot start " << command.game << ": " << std::strerror(spawned)
                  << "\n";
        std::exit(2);
    }
    auto killNow = [&] {
        kill(pid, SIGKILL);
        out.killed = true;
    };
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        const auto now = Clock::now();
        if (now - start > kHungAfter) {
            kill(pid, SIGKILL);
            out.hung = true;
            waitpid(pid, &status, 0);
            break;
        }
        // Wake on a write, on the kill's time, or after a millisecond to look at the child.
        auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(1));
        if (plan && !plan->afterWrite) wait = std::min(wait, start + plan->at - now);
        if (wait.count() > 0) {
            pollfd watch{writes.fd(), POLLIN, 0};
            timespec ts{0, static_cast<long>(wait.count())};
            ppoll(&watch, 1, &ts, nullptr);
        }
        out.writes += writes.Take();
        if (plan && plan->afterWrite && out.writes >= plan->write) {
            const auto until = Clock::now() + plan->at;
            while (Clock::now() < until) {
            }
            killNow();
        } else if (plan && !plan->afterWrite && Clock::now() >= start + plan->at) {
            killNow();
        }
        if (out.killed) {
            waitpid(pid, &status, 0);
            break;
        }
    }
    out.took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    // A kill that came after the game had already ended is no kill.
    if (out.killed && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) out.killed = false;
    if (!out.killed && !out.hung)
        out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

// ---- what a run left behind ----

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The highest level whose level report the game sent: that solve's progress writes had returned.
// The report is one JSON line: {"clientTime":...,"level":N,...,"status":"pass",...}.
int LastSolveReported(const std::string& log) {
    constexpr std::string_view kLevel = "\"level\":";
    int last = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(kLevel);
        if (at == std::string::npos || line.find("\"status\":\"pass\"") == std::string::npos)
            continue;
        last = std::max(last, std::atoi(line.c_str() + at + kLevel.size()));
    }
    return last;
}

// What the run's start made of the store: a line saying it could not use it, or "".
std::string StoreComplaint(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("[error] Store:") != std::string::npos) return line;
    return "";
}

// The device id file holds one id that, once written, never changes (a fresh play starts with
// none): "" when that holds, else what is wrong.
std::string DeviceIdProblem(const std::string& dir, std::string& known) {
    const std::string file = dir + "/" + engine::kDeviceIdFileName;
    std::error_code ec;
    if (!fs::exists(file, ec)) return known.empty() ? "" : "the device id file is gone";
    const std::string id = ReadText(file);
    if (!id.ends_with('\n') || !engine::IsDeviceId(std::string_view(id).substr(0, id.size() - 1)))
        return "the device id file holds \"" + id.substr(0, 40) + "\"";
    if (known.empty()) known = id;
    return id == known ? "" : "the device id changed";
}

bool HasMovedAsideFile(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

std::string LastLines(const std::string& log, int count) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string out;
    const size_t keep = static_cast<size_t>(count);
    for (size_t i = lines.size() > keep ? lines.size() - keep : 0; i < lines.size(); ++i)
        out += "      " + lines[i].substr(0, 200) + "\n";
    return out;
}

// ---- the report ----

struct Tally {
    int kills = 0, killsAtTime = 0, killsAfterWrite = 0, unkilledRuns = 0, plays = 0;
    int solvesReported = 0;
    int lost = 0, corrupted = 0, inconsistent = 0, stopped = 0, damaged = 0;
    std::vector<std::string> findings;  // the first few, in order

    int Faults() const { return lost + corrupted + inconsistent + stopped + damaged; }
    void Note(int& counter, const std::string& what) {
        ++counter;
        if (findings.size() < 12) findings.push_back(what);
    }
};

// One play from a fresh store, run after run, with what the harness knows of it.
struct Play {
    std::string dir;
    Progress before;          // the store as the last run left it
    std::string deviceId;     // once written
    std::string lastCounted;  // a store state already reported is not reported again
};

// Checks what a run (killed or not) left: what its start made of the store the last kill left,
// whether it played on, and the store and device id it leaves. False when the play cannot go on
// from here and a fresh one must start.
bool JudgeRun(const RunOutcome& outcome, const Session& session, const std::string& what,
              const std::string& log, Play& play, Tally& tally) {
    const int reported = LastSolveReported(log);
    tally.solvesReported += reported >= session.first ? reported - session.first + 1 : 0;
    if (std::string complaint = StoreComplaint(log); !complaint.empty()) {
        tally.Note(tally.corrupted, what + ": the start could not use the store: " + complaint);
        return false;
    }
    if (HasMovedAsideFile(play.dir)) {
        tally.Note(tally.corrupted, what + ": a store was moved aside");
        return false;
    }
    if (outcome.hung) {
        tally.Note(tally.stopped, what + ": the game stopped playing\n" + LastLines(log, 6));
    } else if (!outcome.killed && outcome.exitCode != 0) {
        tally.Note(tally.stopped, what + ": the game exited " + std::to_string(outcome.exitCode) +
                                      "\n" + LastLines(log, 6));
    }
    if (std::string problem = DeviceIdProblem(play.dir, play.deviceId); !problem.empty())
        tally.Note(tally.damaged, what + ": " + problem);

    reliability::StoreRead read = reliability::ReadStore(engine::StoreFileIn(play.dir));
    if (!read.usable) {
        tally.Note(tally.corrupted, what + ": " + read.problem);
        return false;
    }
    const Progress& now = read.progress;
    const std::string state = reliability::Describe(now);
    if (std::string lost = reliability::LostProgress(play.before, reported, now); !lost.empty())
        tally.Note(tally.lost, what + ": " + state + ": " + lost);
    std::string wrong = reliability::Inconsistency(now);
    if (wrong.empty()) wrong = reliability::AheadOfPlay(now, session.last);
    if (!wrong.empty() && state != play.lastCounted) {
        tally.Note(tally.inconsistent, what + ": " + state + ": " + wrong);
        play.lastCounted = state;
    }
    play.before = now;
    return true;
}

void PrintReport(const Tally& t, std::uint32_t seed, const std::string& workDir,
                 Clock::duration took) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(took).count();
    std::cout << "kills:               " << t.kills << " (" << t.killsAtTime
              << " at a random time, " << t.killsAfterWrite << " right after a store write)\n"
              << "runs not killed:     " << t.unkilledRuns << " (their script ended first)\n"
              << "solves reported:     " << t.solvesReported << " (fresh stores played: " << t.plays
              << ")\n"
              << "progress lost:       " << t.lost << "\n"
              << "stores corrupted:    " << t.corrupted << "\n"
              << "inconsistent stores: " << t.inconsistent << "\n"
              << "play did not go on:  " << t.stopped << "\n"
              << "other files damaged: " << t.damaged << " (the device id)\n"
              << "wall time:           " << seconds << " s\n";
    if (!t.findings.empty()) {
        std::cout << "first findings:\n";
        for (const auto& f : t.findings) std::cout << "  " << f << "\n";
        std::cout << "the runs are kept in " << workDir << "; repeat with --seed " << seed << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Kills the headless game at random moments and checks the saved progress"};
    GameCommand command;
    int kills = 500, levels = 6;
    std::optional<std::uint32_t> seedOption;
    std::string workOption;
    cli.add_option("--game", command.game, "The game executable (missingline)")
        ->required()
        ->check(CLI::ExistingFile);
    cli.add_option("--kills", kills, "How many kills to make")->check(CLI::PositiveNumber);
    cli.add_option("--seed", seedOption, "Seed of the kill moments (default: a random one)");
    cli.add_option("--levels", levels, "Levels each run's script plays")->check(CLI::Range(1, 50));
    cli.add_option("--work", workOption, "Folder for the runs (default: a new temporary one)");
    CLI11_PARSE(cli, argc, argv);

    const auto started = Clock::now();
    const std::uint32_t seed = seedOption ? *seedOption : std::random_device{}();
    std::mt19937 random(seed);  // 32-bit draws: each also seeds a run's game
    std::cout << "kill harness: seed " << seed << " (repeat with --seed " << seed << "), " << kills
              << " kills, " << levels << " levels a run\n";

    command.contentDir = app::FindContentDir();
    const Vorlicket::PlaySceneContent content = Vorlicket::LoadPlaySceneContent(command.contentDir);
    Sessions sessions(content);

    std::string workDir = workOption;
    if (workDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "kill-harness-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::cerr << "kill_harness: cannot make a work folder\n";
            return 2;
        }
        workDir = pattern;
    }
    fs::create_directories(workDir);
    command.configFile = workDir + "/no-ads.json";
    // The ad SDK fills nothing, so no ad covers the controls the script clicks.
    std::ofstream(command.configFile)
        << R"({"adSimulation": {"interstitial": {"fills": false}, "rewardedVideo": {"fills": false}, "banner": {"fills": false}}})"
        << "\n";
    const std::string scriptFile = workDir + "/session.txt";
    const std::string logFile = workDir + "/run.log";
    StoreWrites writes;

    // One run unkilled from a fresh store: how long a run takes and how many writes it makes,
    // the range the kill moments are drawn from, and proof that the script plays at all. A run
    // that ends before its kill (fewer writes or less time than this one) is judged all the same.
    const std::string calibration = workDir + "/calibration";
    fs::create_directories(calibration);
    if (!writes.Watch(calibration)) {
        std::cerr << "kill_harness: cannot watch " << calibration << ": " << std::strerror(errno)
                  << "\n";
        return 2;
    }
    std::optional<Session> first = sessions.From(Progress{}, levels);
    if (!first) return 2;
    std::ofstream(scriptFile) << first->script;
    RunOutcome whole = RunGame(command, calibration, scriptFile, logFile,
                               static_cast<std::uint32_t>(random()), {}, writes);
    Progress played = reliability::ReadStore(engine::StoreFileIn(calibration)).progress;
    if (whole.exitCode != 0 || whole.hung || played.BestSolved() != first->last) {
        std::cerr << "kill_harness: the game did not play levels 1 to " << first->last
                  << " unkilled (exit " << whole.exitCode << "); its log ends:\n"
                  << LastLines(ReadText(logFile), 15);
        return 2;
    }
    if (LastSolveReported(ReadText(logFile)) != first->last) {
        std::cerr << "kill_harness: the game's log no longer shows the level report of each "
                     "solve, by which the harness tells the solves that completed\n";
        return 2;
    }
    const int runWrites = std::max(whole.writes, 1);
    std::cout << "calibration: levels 1 to " << first->last << " unkilled in "
              << whole.took.count() / 1000 << " ms with " << runWrites << " store writes\n";

    Tally tally;
    Play play;
    bool freshPlay = true;
    const int maxRuns = 4 * kills + 20;
    for (int run = 0; tally.kills < kills && run < maxRuns; ++run) {
        if (freshPlay) {
            play = Play{};
            play.dir = workDir + "/play-" + std::to_string(++tally.plays);
            fs::create_directories(play.dir);
            if (!writes.Watch(play.dir)) return 2;
            freshPlay = false;
        }
        std::optional<Session> session = sessions.From(play.before, levels);
        if (!session) return 2;
        std::ofstream(scriptFile) << session->script;

        KillPlan plan;
        plan.afterWrite = random() % 2 == 1;
        if (plan.afterWrite) {
            plan.write = std::uniform_int_distribution<int>(1, runWrites)(random);
            plan.at = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30)(random));
        } else {
            plan.at = std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(
                0, std::max<std::int64_t>(whole.took.count(), 1))(random));
        }
        RunOutcome outcome = RunGame(command, play.dir, scriptFile, logFile,
                                     static_cast<std::uint32_t>(random()), plan, writes);
        if (outcome.killed) {
            ++tally.kills;
            ++(plan.afterWrite ? tally.killsAfterWrite : tally.killsAtTime);
        } else {
            ++tally.unkilledRuns;
        }
        const std::string what =
            (outcome.killed ? "kill " + std::to_string(tally.kills) + " (" + plan.Describe() + ")"
                            : std::string("unkilled run")) +
            " in play " + std::to_string(tally.plays) + ", levels " +
            std::to_string(session->first) + "-" + std::to_string(session->last);
        freshPlay = !JudgeRun(outcome, *session, what, ReadText(logFile), play, tally) ||
                    play.before.BestSolved() >= sessions.lastLevel();
    }

    PrintReport(tally, seed, workDir, Clock::now() - started);
    if (tally.kills < kills) {
        std::cout << "only " << tally.kills << " of " << kills
                  << " kills came before their run ended\n";
        return 1;
    }
    if (tally.Faults() > 0) return 1;
    if (workOption.empty()) fs::remove_all(workDir);
    return 0;
}
