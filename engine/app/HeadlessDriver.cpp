/*
 * Drives a game without a window by feeding it input and fixed-length frames, either through the
 * free pointer helpers or from a list of script commands. Input goes in between the input's
 * BeginFrame and the game's Frame, so the update that follows sees it; code added here has to keep
 * that order. Scripts run in sequence against the same game, so state carries over from one
 * command to the next, and the first failure is written to the error stream and ends the run.
 */
#include "engine/app/HeadlessDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/http/HttpClient.h"
#include "engine/input/Camera.h"
#include "engine/log/Log.h"
#include "engine/render/Surface.h"
#include "engine/render/UiSystem.h"
#include "engine/render/Widgets.h"

namespace engine {

// Matches the whole name exactly. When several objects share it, the one FindFirst meets first is
// returned, so scripts need distinct names; callers must check for null.
Object* FindObjectByName(const Engine& engine, std::string_view name) {
    return engine.FindFirst([&](const Object& o) { return o.name == name; }, true);
}

// Without a main camera the event is still sent, at a default Vec2. Script commands go through
// ToScreen instead, which reports that case as a failure.
void PointerFrame(Game& game, PointerAction action, Vec2 world) {
    Camera* camera = Camera::Main(game.engine());
    Vec2 px = camera ? camera->WorldToScreen(world) : Vec2{};
    Input& in = game.input();
    in.BeginFrame();
    switch (action) {
        case PointerAction::Press:
            in.PointerDown(px);
            break;
        case PointerAction::Move:
            in.PointerMove(px);
            break;
        case PointerAction::Release:
            in.PointerUp(px);
            break;
    }
    game.Frame(Game::kHeadlessFrame);
}

// A path of n points takes n + 1 frames: three points give a press, two moves and a release at the
// last point. Each point is converted to pixels just before its own frame, so a camera that moves
// during the stroke affects the later points.
void PointerStroke(Game& game, const std::vector<Vec2>& path) {
    if (path.empty()) return;
    PointerFrame(game, PointerAction::Press, path.front());
    for (size_t i = 1; i < path.size(); ++i) PointerFrame(game, PointerAction::Move, path[i]);
    PointerFrame(game, PointerAction::Release, path.back());
}

// Press and release get a frame each, so the game updates once with the pointer down. Both use the
// pixel found at the start, even if the first frame moves the control. Returns false, with no
// input sent and no frame run, when the UI has no screen point for it.
bool ClickControl(Game& game, const Object& control) {
    const UiSystem* ui = game.engine().services.ui;
    auto px = ui ? ui->ScreenPointOf(control) : std::nullopt;
    if (!px) return false;
    Input& in = game.input();
    in.BeginFrame();
    in.PointerDown(*px);
    game.Frame(Game::kHeadlessFrame);
    in.BeginFrame();
    in.PointerUp(*px);
    game.Frame(Game::kHeadlessFrame);
    return true;
}

bool WheelOverControl(Game& game, const Object& control, float steps) {
    const UiSystem* ui = game.engine().services.ui;
    auto px = ui ? ui->ScreenPointOf(control) : std::nullopt;
    if (!px) return false;
    Input& in = game.input();
    in.BeginFrame();
    // The pointer is moved first so that the wheel steps arrive with it over the control.
    in.PointerMove(*px);
    in.Wheel(steps);
    game.Frame(Game::kHeadlessFrame);
    return true;
}

void HeadlessDriver::Frame() {
    game_.input().BeginFrame();
    game_.Frame(Game::kHeadlessFrame);
}

void HeadlessDriver::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// Runs frames until no HTTP request is pending, or until `seconds` of wall time have passed. At
// least one frame runs even for 0 seconds, and having no HTTP service counts as nothing pending.
bool HeadlessDriver::Settle(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(Game::kHeadlessFrame)));
    const auto start = Clock::now();
    const auto deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto pending = [this] {
        const HttpClient* http = game_.engine().services.http;
        return http ? http->pending() : std::size_t{0};
    };
    // Frames are due on a fixed schedule from the start, so a slow frame is made up for by the
    // next ones and game time keeps up with the wall clock.
    auto due = start;
    do {
        Frame();
        if (pending() == 0) return true;
        // Advances from the previous due time, not from now. If the first frame takes 40 ms, the
        // due times 16.7 and 33.3 ms have passed, so the next frame starts without a sleep, and
        // waiting resumes once the schedule is ahead again.
        due += frameLength;
        // Capped at the deadline so the last sleep does not overrun the allowed time.
        std::this_thread::sleep_until(std::min(due, deadline));
    } while (Clock::now() < deadline);
    log::Info("settle: {} request(s) still pending after {} s", pending(), seconds);
    return false;
}

Result<void> HeadlessDriver::Screenshot(const std::string& path) {
    game_.Render();
    return game_.surface().WritePng(path);
}

// Returns 1 so that RunScript can report and stop in a single return statement.
int HeadlessDriver::Fail(std::ostream& err, const ScriptCommand& c, const std::string& seen) {
    err << "script line " << c.line << " failed: " << LineForMessage(c.source)
        << "\n  seen: " << LineForMessage(seen) << "\n";
    return 1;
}

// On failure the message is already written and `pixels` is left as it was; the caller just
// returns 1.
bool HeadlessDriver::ToScreen(Vec2 world, Vec2& pixels, std::ostream& err, const ScriptCommand& c) {
    Camera* camera = Camera::Main(game_.engine());
    if (!camera) {
        Fail(err, c, "no main camera to place world coordinates");
        return false;
    }
    pixels = camera->WorldToScreen(world);
    return true;
}

// Returns 0 when the commands run out or Quit is reached, and 1 at the first failure, leaving the
// remaining commands undone.
int HeadlessDriver::RunScript(const std::vector<ScriptCommand>& commands, std::ostream& err) {
    using Kind = ScriptCommand::Kind;
    Input& in = game_.input();
    Engine& e = game_.engine();
    for (const auto& c : commands) {
        switch (c.kind) {
            case Kind::Frames:
                RunFrames(c.count);
                break;
            case Kind::Wait:
                // Rounds up to whole frames: 0.5 s is 30 frames and 0.51 s is 31. The small
                // subtraction keeps a rounding error just above a whole number from adding a
                // frame.
                RunFrames(int(std::ceil(c.seconds / double(Game::kHeadlessFrame) - 1e-6)));
                break;
            case Kind::Press:
            case Kind::Move: {
                Vec2 px;
                if (!ToScreen(c.points[0], px, err, c)) return 1;
                in.BeginFrame();
                if (c.kind == Kind::Press)
                    in.PointerDown(px);
                else
                    in.PointerMove(px);
                game_.Frame(Game::kHeadlessFrame);
                break;
            }
            case Kind::Release:
                in.BeginFrame();
                // Lets go wherever the pointer already is, so no camera or point is needed.
                in.PointerUp(in.pointerPosition());
                game_.Frame(Game::kHeadlessFrame);
                break;
            case Kind::Stroke: {
                // All points are converted before the press, so a missing camera fails with no
                // stroke half drawn, and the pixel path stays fixed if the camera moves meanwhile.
                // The command must carry at least one point.
                std::vector<Vec2> pixels;
                for (Vec2 p : c.points) {
                    Vec2 px;
                    if (!ToScreen(p, px, err, c)) return 1;
                    pixels.push_back(px);
                }
                in.BeginFrame();
                in.PointerDown(pixels[0]);
                game_.Frame(Game::kHeadlessFrame);
                for (size_t i = 1; i < pixels.size(); ++i) {
                    in.BeginFrame();
                    in.PointerMove(pixels[i]);
                    game_.Frame(Game::kHeadlessFrame);
                }
                in.BeginFrame();
                in.PointerUp(pixels.back());
                game_.Frame(Game::kHeadlessFrame);
                break;
            }
            case Kind::Click: {
                Object* o = FindObjectByName(e, c.name);
                if (!o) return Fail(err, c, "no object named '" + c.name + "'");
                if (!ClickControl(game_, *o))
                    return Fail(err, c, "'" + c.name + "' is not on screen");
                break;
            }
            case Kind::Wheel: {
                Object* o = FindObjectByName(e, c.name);
                if (!o) return Fail(err, c, "no object named '" + c.name + "'");
                if (!WheelOverControl(game_, *o, float(c.count)))
                    return Fail(err, c, "'" + c.name + "' is not on screen");
                break;
            }
            case Kind::Type:
                in.BeginFrame();
                in.TypeText(c.text);
                game_.Frame(Game::kHeadlessFrame);
                break;
            case Kind::Screenshot:
                if (Result<void> shot = Screenshot(c.name); !shot)
                    return Fail(err, c, shot.error());
                break;
            case Kind::ExpectActive:
            case Kind::ExpectInactive: {
                Object* o = FindObjectByName(e, c.name);
                if (!o) return Fail(err, c, "no object named '" + c.name + "'");
                bool active = o->activeInHierarchy();
                // One test serves both kinds: for ExpectInactive the right side is false, so an
                // active object fails.
                if (active != (c.kind == Kind::ExpectActive))
                    return Fail(err, c, "'" + c.name + "' is " + (active ? "active" : "inactive"));
                break;
            }
            case Kind::ExpectText: {
                Object* o = FindObjectByName(e, c.name);
                if (!o) return Fail(err, c, "no object named '" + c.name + "'");
                std::string seen;
                // A Text found by GetComponentInChildren takes precedence; the InputField's own
                // text is read when there is none. The comparison below is exact, including case
                // and spaces.
                if (auto* t = o->GetComponentInChildren<Text>(true))
                    seen = t->text;
                else if (auto* f = o->GetComponent<InputField>())
                    seen = f->text;
                else
                    return Fail(err, c, "'" + c.name + "' shows no text");
                if (seen != c.text) return Fail(err, c, "\"" + seen + "\"");
                break;
            }
            case Kind::Net:
                // Without an onNet handler the command does nothing and the script goes on.
                if (onNet) onNet(c.online);
                break;
            case Kind::App:
                e.ApplicationPause(c.paused);
                break;
            case Kind::Settle:
                // The result is not checked: a timeout is logged and the script continues, so a
                // script that depends on the reply should follow with an expect command.
                Settle(c.seconds);
                break;
            case Kind::Quit:
                return 0;
        }
    }
    return 0;
}

}  // namespace engine
