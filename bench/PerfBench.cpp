// perf_bench: the in-process figures of the performance table (bench/run prints the table).
// Each figure runs a real game through its public entry points on the test platform and prints
// one line a figure: "figure <key> <median> <worst> <runs>" (milliseconds, or megabytes for
// peak memory), the median and worst over `runs` fresh games. Frame cost is Game::Frame plus
// Game::Render on the steady clock, per frame.
//
//   perf_bench frame [--runs N] [--vertices N ...] [--rest-only | --strokes-only]
//                                                    at rest and while drawing strokes
//   perf_bench grid [--runs N]                       the level grid: first opening, open frames
//   perf_bench switch [--runs N] [--last N]          level switches over the catalogue
//   perf_bench bot [--last N] [--window --data-dir DIR]  peak resident set over the bot (one run)
//   perf_bench seed-store DIR LEVEL                  a saved game that opens on LEVEL
//   perf_bench point NAME [--size WxH]               the screen point of a main-screen control
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/ContentDir.h"
#include "app/GameScenes.h"
#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/Platform.h"
#include "engine/log/Log.h"
#include "engine/render/Button.h"
#include "engine/render/Surface.h"
#include "engine/render/UiSystem.h"
#include "engine/store/Store.h"
#include "game/DrawLineCtr.h"
#include "game/GameMgr.h"
#include "shell/MainUI.h"
#include "shell/PlayScene.h"
#include "shell/ReferenceSize.h"
#include "tools/leveltool/Solutions.h"
#include "tools/leveltool/Strokes.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Game;
using engine::Vec2;
using Vorlicket::PlaySceneContent;
using Vorlicket::GameCtr::DrawLineController::DrawLineCtr;

constexpr int kPhoneWidth = 1080, kPhoneHeight = 2400;
// A level past the tutorial (its hand and instruction move on the first levels), so that a
// level at rest shows a still picture.
constexpr int kRestLevel = 20;

int Usage();

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t rank = static_cast<size_t>(std::ceil(p * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}
double Median(const std::vector<double>& v) {
    return Percentile(v, 0.5);
}
double Worst(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// One line of the table's input: the median and worst of one value over the runs.
void Print(const std::string& key, const std::vector<double>& perRun) {
    std::printf("figure %s %.4f %.4f %zu\n", key.c_str(), Median(perRun), Worst(perRun),
                perRun.size());
    std::fflush(stdout);
}

std::shared_ptr<PlaySceneContent> Content() {
    return std::make_shared<PlaySceneContent>(
        Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
}

void IdleFrame(Game& game) {
    game.input().BeginFrame();
    game.Frame(Game::kHeadlessFrame);
}

// Runs one frame through `frame` (an idle frame by default) and draws it; returns its cost, and
// the update's share of it in `update` when given.
double TimedFrame(Game& game, const std::function<void()>& frame = {}, double* update = nullptr) {
    auto start = Clock::now();
    if (frame)
        frame();
    else
        IdleFrame(game);
    auto updated = Clock::now();
    game.Render();
    auto end = Clock::now();
    if (update) *update = Ms(updated - start);
    return Ms(end - start);
}

// Frames of the game as it stands, nobody touching it: p99 and worst of the whole frame, and p99
// of its update alone.
struct StillFrames {
    double p99 = 0, worst = 0, updateP99 = 0;
};
StillFrames Still(Game& game, int frames) {
    std::vector<double> total, update;
    for (int i = 0; i < frames; ++i) {
        double u = 0;
        total.push_back(TimedFrame(game, {}, &u));
        update.push_back(u);
    }
    return {Percentile(total, 0.99), Worst(total), Percentile(update, 0.99)};
}

// A frame in which the pointer does `action` at `world`, through the headless driver's path.
std::function<void()> Pointer(Game& game, engine::PointerAction action, Vec2 world) {
    return [&game, action, world] { engine::PointerFrame(game, action, world); };
}

// The play scene alone on the test platform, opened on `level`, at width x height.
std::unique_ptr<Game> StartPlay(const std::shared_ptr<PlaySceneContent>& content, int level,
                                int width, int height) {
    auto platform = engine::Platform::CreateForTests();
    platform->store->SetInt("curReachedlevel", level);
    platform->store->SetInt("reachedlevel", level);
    platform->store->SetInt("SaveLlMax", level - 1);
    auto game = std::make_unique<Game>(
        std::move(platform), std::vector<engine::SceneBuilder>{[content](engine::Engine& e) {
            Vorlicket::BuildPlayScene(e, *content);
        }});
    game->Resize(width, height);
    game->Boot(0);
    for (int i = 0; i < 30; ++i) {  // past the scene's first moves
        IdleFrame(*game);
        game->Render();
    }
    return game;
}

// A loose Archimedean spiral of `n` points around the picture's middle, each about `step`
// world units from the last (more than the stroke's minimum step, so each frame adds a vertex),
// its turns spread evenly between radius 0.2 and 1.6 so it never crosses itself.
std::vector<Vec2> Spiral(int n, float step = 0.06f) {
    const double r0 = 0.2, r1 = 1.6;
    const double length = double(n) * step;
    const double b = (r1 * r1 - r0 * r0) / (2 * length);  // radius gained per radian
    std::vector<Vec2> out;
    out.reserve(size_t(n));
    double theta = 0;
    for (int i = 0; i < n; ++i) {
        double r = r0 + b * theta;
        out.push_back({float(r * std::cos(theta)), float(r * std::sin(theta))});
        theta += step / r;
    }
    return out;
}

struct StrokeFigures {
    double p99 = 0;    // over the frames that draw
    double worst = 0;  // over drawing, lift-off, the frames after it and the next press
    int vertices = 0;  // the stroke's vertices just before lift-off
};

StrokeFigures DrawStroke(Game& game, const std::vector<Vec2>& points) {
    using engine::PointerAction;
    std::vector<double> drawing;
    drawing.reserve(points.size());
    drawing.push_back(TimedFrame(game, Pointer(game, PointerAction::Press, points.front())));
    for (size_t i = 1; i < points.size(); ++i)
        drawing.push_back(TimedFrame(game, Pointer(game, PointerAction::Move, points[i])));
    double worst = Worst(drawing);
    auto* drawer = DrawLineCtr::Instance();
    const int vertices = drawer ? int(drawer->LineCount) : 0;
    // Lift-off, a moment with nothing held, the next press and the first moves of a new stroke.
    auto more = [&](const std::function<void()>& frame = {}) {
        worst = std::max(worst, TimedFrame(game, frame));
    };
    more(Pointer(game, PointerAction::Release, points.back()));
    for (int i = 0; i < 10; ++i) more();
    more(Pointer(game, PointerAction::Press, points[0]));
    for (size_t i = 1; i < 10 && i < points.size(); ++i)
        more(Pointer(game, PointerAction::Move, points[i]));
    more(Pointer(game, PointerAction::Release, points[std::min<size_t>(9, points.size() - 1)]));
    for (int i = 0; i < 10; ++i) more();
    return {Percentile(drawing, 0.99), worst, vertices};
}

int FrameFigures(int runs, bool atRest, const std::vector<int>& strokes) {
    auto content = Content();
    std::vector<double> restP99, restWorst, restUpdate;
    for (int r = 0; atRest && r < runs; ++r) {
        auto game = StartPlay(content, kRestLevel, kPhoneWidth, kPhoneHeight);
        StillFrames f = Still(*game, 600);
        restP99.push_back(f.p99);
        restWorst.push_back(f.worst);
        restUpdate.push_back(f.updateP99);
    }
    if (atRest) {
        Print("frame_rest_p99", restP99);
        Print("frame_rest_worst", restWorst);
        Print("frame_rest_update_p99", restUpdate);
    }
    for (int n : strokes) {
        std::vector<double> p99, worst;
        // Long strokes take a frame a vertex: fewer runs of the longest.
        int strokeRuns = n >= 50000 ? std::max(1, runs / 2) : runs;
        auto points = Spiral(n);
        for (int r = 0; r < strokeRuns; ++r) {
            auto game = StartPlay(content, kRestLevel, kPhoneWidth, kPhoneHeight);
            StrokeFigures f = DrawStroke(*game, points);
            if (f.vertices < n * 9 / 10) {
                std::cerr << "perf_bench: a stroke of " << n << " points drew only " << f.vertices
                          << " vertices\n";
                return 1;
            }
            p99.push_back(f.p99);
            worst.push_back(f.worst);
        }
        Print("frame_stroke" + std::to_string(n) + "_p99", p99);
        Print("frame_stroke" + std::to_string(n) + "_worst", worst);
    }
    return 0;
}

engine::Button* ButtonNamed(Game& game, const std::string& name) {
    engine::Object* o = game.engine().Find(name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

int GridFigures(int runs) {
    auto content = Content();
    std::vector<double> open, early, p99, update;
    for (int r = 0; r < runs; ++r) {
        {  // Opened half a second into the level, before any cell is made ahead (one game at a
           // time: the game's single-instance references are the process's).
            auto soon =
                StartPlay(content, 1, Vorlicket::kReferenceWidth, Vorlicket::kReferenceHeight);
            if (engine::Button* b = ButtonNamed(*soon, "BtnLevelSelection"))
                early.push_back(TimedFrame(*soon, [&] {
                    b->onClick.Invoke();
                    IdleFrame(*soon);
                }));
        }
        // Opened after a few seconds on the level, once its cells are made ahead.
        auto game = StartPlay(content, 1, Vorlicket::kReferenceWidth, Vorlicket::kReferenceHeight);
        for (int i = 0; i < 240; ++i) IdleFrame(*game);
        game->Render();
        engine::Button* button = ButtonNamed(*game, "BtnLevelSelection");
        if (!button) {
            std::cerr << "perf_bench: no level selection button on the play screen\n";
            return 1;
        }
        open.push_back(TimedFrame(*game, [&] {
            button->onClick.Invoke();
            IdleFrame(*game);
        }));
        if (!game->engine().Find("LevelGrid")) {
            std::cerr << "perf_bench: the level grid did not open\n";
            return 1;
        }
        StillFrames f = Still(*game, 600);
        p99.push_back(f.p99);
        update.push_back(f.updateP99);
    }
    Print("grid_first_open", open);
    Print("grid_first_open_early", early);
    Print("grid_frame_p99", p99);
    Print("grid_update_p99", update);
    return 0;
}

// The game as a fresh install opens it: loading scene, main screen, its play button.
std::unique_ptr<Game> OpenFirstLevel(
    const std::shared_ptr<const PlaySceneContent>& content, int width, int height,
    std::unique_ptr<engine::Platform> platform = engine::Platform::CreateForTests()) {
    auto game = std::make_unique<Game>(std::move(platform), app::GameScenes(content));
    game->Resize(width, height);
    game->Boot(0);
    engine::Engine& e = game->engine();
    for (int i = 0; i < 600 && !(e.activeScene() == 1 && e.Find("BtnPlay")); ++i) IdleFrame(*game);
    engine::Object* play = e.Find("BtnPlay");
    if (!play || !engine::ClickControl(*game, *play)) return nullptr;
    for (int i = 0; i < 10 && !(e.activeScene() == 2 && Vorlicket::MainUI::Ins); ++i)
        IdleFrame(*game);
    if (!Vorlicket::MainUI::Ins) return nullptr;
    IdleFrame(*game);
    return game;
}

// Plays levels 1 to `last` in order as the bot does: each solving stroke drawn frame by frame,
// the rating prompt answered, the next-level button pressed. `onNext` runs the press of the
// next-level button (so a figure can time it); false with a message when the game went astray.
bool PlayLevels(Game& game, PlaySceneContent& content, int last,
                const std::function<void(engine::Button&)>& onNext) {
    auto* hud = Vorlicket::MainUI::Ins.Get();
    for (int level = 1; level <= last; ++level) {
        auto solution = leveltool::SolutionForLevel(content.catalogue, *content.templates, level);
        if (!solution) {
            std::cerr << "perf_bench: level " << level << ": " << solution.error() << "\n";
            return false;
        }
        auto stroke = leveltool::HandDrawn(solution->stroke, leveltool::kHandSpeed,
                                           leveltool::kHandWobble, std::uint32_t(level));
        engine::PointerStroke(game, stroke);
        for (int i = 0; i < 200 && !hud->NextLv->activeSelf(); ++i) IdleFrame(game);
        if (!hud->NextLv->activeSelf()) {
            std::cerr << "perf_bench: level " << level << " was not solved\n";
            return false;
        }
        if (engine::Object* star = game.engine().Find("Star1")) {  // the rating prompt
            engine::ClickControl(game, *star);
            for (int i = 0; i < 30; ++i) IdleFrame(game);
        }
        if (level == last) break;
        auto* next = hud->NextLv->GetComponent<engine::Button>();
        if (!next) {
            std::cerr << "perf_bench: the next-level button has no button\n";
            return false;
        }
        engine::Object* shown = Vorlicket::GameMgr::Instance()->newObj.Get();
        onNext(*next);
        if (hud->NextLv->activeSelf() || Vorlicket::GameMgr::Instance()->newObj.Get() == shown) {
            std::cerr << "perf_bench: the next-level button did not load level " << level + 1
                      << "\n";
            return false;
        }
    }
    return true;
}

int SwitchFigures(int runs, int last) {
    auto content = Content();
    std::vector<double> medians, worsts;
    for (int r = 0; r < runs; ++r) {
        auto game = OpenFirstLevel(content, kPhoneWidth, kPhoneHeight);
        if (!game) {
            std::cerr << "perf_bench: the game did not reach the play scene\n";
            return 1;
        }
        std::vector<double> switches;
        bool ok = PlayLevels(*game, *content, last, [&](engine::Button& next) {
            game->Render();  // the screen as it stands before the press is already drawn
            switches.push_back(TimedFrame(*game, [&] {
                next.onClick.Invoke();
                IdleFrame(*game);
            }));
        });
        if (!ok) return 1;
        medians.push_back(Median(switches));
        worsts.push_back(Worst(switches));
    }
    Print("switch_median", medians);
    Print("switch_worst", worsts);
    return 0;
}

// The process's peak resident set so far, megabytes.
double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// An SDL window that shows the game's frame, as the window driver does (streaming texture,
// renderer, vsync when there is one).
class Window {
public:
    bool Open(int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        window_ = SDL_CreateWindow("perf_bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return false;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        return renderer_ != nullptr;
    }
    ~Window() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    void Show(Game& game) {
        SDL_PumpEvents();
        game.Render();
        engine::Surface& s = game.surface();
        if (!texture_)
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, s.width(), s.height());
        if (texture_) {
            SDL_UpdateTexture(texture_, nullptr, s.data(), s.stride());
            SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

// The bot over levels 1 to `last`, headless on the test platform, or with the window platform
// (the store in `dataDir`, the audio device) shown in a window before and after every
// kShowEvery-th level switch: a shown frame waits for the display's refresh and costs time, not
// memory, so not every frame is shown.
constexpr int kShowEvery = 5;
int BotFigure(int last, bool inWindow, const std::string& dataDir) {
    auto content = Content();
    Window window;
    std::unique_ptr<engine::Platform> platform;
    if (inWindow) {
        if (dataDir.empty()) return Usage();
        engine::PlatformOptions options;
        options.headless = false;
        options.dataDir = dataDir;
        options.adSimulation = engine::AdSimulation::FillsNothing();
        platform = engine::Platform::Create(options);
        if (!window.Open(Vorlicket::kReferenceWidth, Vorlicket::kReferenceHeight)) {
            std::cerr << "perf_bench: no window: " << SDL_GetError() << "\n";
            return 1;
        }
    } else {
        platform = engine::Platform::CreateForTests();
    }
    auto game = OpenFirstLevel(content, Vorlicket::kReferenceWidth, Vorlicket::kReferenceHeight,
                               std::move(platform));
    if (!game) {
        std::cerr << "perf_bench: the game did not reach the play scene\n";
        return 1;
    }
    int switches = 0;
    bool ok = PlayLevels(*game, *content, last, [&](engine::Button& next) {
        const bool show = inWindow && switches++ % kShowEvery == 0;
        if (show) window.Show(*game);
        next.onClick.Invoke();
        IdleFrame(*game);
        if (show) window.Show(*game);
    });
    if (!ok) return 1;
    Print(inWindow ? "rss_bot_window" : "rss_bot_headless", {PeakRssMb()});
    return 0;
}

int SeedStore(const std::string& dir, int level) {
    auto store = engine::Store::Open(engine::StoreFileIn(dir));
    if (!store) {
        std::cerr << "perf_bench: cannot open a store in " << dir << "\n";
        return 1;
    }
    store->SetInt("curReachedlevel", level);
    store->SetInt("reachedlevel", level);
    store->SetInt("SaveLlMax", level - 1);
    store->SetInt("lvMaxMainSceen", level - 1);
    return 0;
}

int PointOf(const std::string& name, int width, int height) {
    auto content = Content();
    auto game =
        std::make_unique<Game>(engine::Platform::CreateForTests(), app::GameScenes(content));
    game->Resize(width, height);
    game->Boot(0);
    engine::Engine& e = game->engine();
    for (int i = 0; i < 600 && !(e.activeScene() == 1 && e.Find(name)); ++i) IdleFrame(*game);
    engine::Object* o = e.Find(name);
    auto px = o && e.services.ui ? e.services.ui->ScreenPointOf(*o) : std::nullopt;
    if (!px) {
        std::cerr << "perf_bench: no control " << name << " on the main screen\n";
        return 1;
    }
    std::printf("%d %d\n", int(std::lround(px->x)), int(std::lround(px->y)));
    return 0;
}

int Usage() {
    std::cerr << "usage: perf_bench frame|grid|switch|bot [--runs N] [--vertices N ...] "
                 "[--last N] [--window --data-dir DIR] | seed-store DIR LEVEL | point NAME "
                 "[--size WxH]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    engine::log::SetConsoleLevel(spdlog::level::err);
    const std::string what = argv[1];
    int runs = 5, last = 1400, width = Vorlicket::kReferenceWidth,
        height = Vorlicket::kReferenceHeight;
    std::vector<int> strokes;
    bool window = false, atRest = true, drawing = true;
    std::string dataDir;
    std::vector<std::string> rest;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--runs")
            runs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--last")
            last = std::max(1, std::atoi(next().c_str()));
        else if (a == "--vertices")
            strokes.push_back(std::max(2, std::atoi(next().c_str())));
        else if (a == "--rest-only")
            drawing = false;
        else if (a == "--strokes-only")
            atRest = false;
        else if (a == "--window")
            window = true;
        else if (a == "--data-dir")
            dataDir = next();
        else if (a == "--size") {
            std::string s = next();
            if (std::sscanf(s.c_str(), "%dx%d", &width, &height) != 2) return Usage();
        } else
            rest.push_back(a);
    }
    if (strokes.empty()) strokes = {2000, 20000, 100000};
    if (!drawing) strokes.clear();
    if (what == "frame") return FrameFigures(runs, atRest, strokes);
    if (what == "grid") return GridFigures(runs);
    if (what == "switch") return SwitchFigures(runs, last);
    if (what == "bot") return BotFigure(last, window, dataDir);
    if (what == "seed-store" && rest.size() == 2)
        return SeedStore(rest[0], std::atoi(rest[1].c_str()));
    if (what == "point" && rest.size() == 1) return PointOf(rest[0], width, height);
    return Usage();
}
