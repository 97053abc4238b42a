#include "engine/app/WindowDriver.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/render/Surface.h"
#include "engine/sdk/SimulatedPushSdk.h"

namespace engine {

namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    ~SdlWindow() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// Window pixels to the game's screen pixels (they differ on high-density displays).
Vec2 ToScreen(const SdlWindow& w, float x, float y, const Engine& e) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w.window, &ww, &wh);
    return {x * float(e.screenWidth) / float(ww), y * float(e.screenHeight) / float(wh)};
}

// Whether the display check left SDL's video (and events) started for the window to take over:
// starting video connects to the display server, which is most of the cost, so it happens once.
bool videoStartedByCheck = false;

}  // namespace

Result<void> WindowDriver::DisplayAvailable() {
    if (videoStartedByCheck) return Done();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return Fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Fail(std::string("SDL could not start video: ") + SDL_GetError());
    videoStartedByCheck = true;
    return Done();
}

int WindowDriver::Run(Game& game, const WindowOptions& options) {
    // The video started by the display check is this window's; SdlWindow gives it back.
    if (!std::exchange(videoStartedByCheck, false)) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log::Error("Could not start the window: {}", SDL_GetError());
            return 1;
        }
    }
    SdlWindow w;
    const int width = options.width > 0 ? options.width : game.engine().screenWidth;
    const int height = options.height > 0 ? options.height : game.engine().screenHeight;
    w.window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        log::Error("Could not open the window: {}", SDL_GetError());
        return 1;
    }
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        log::Error("Could not draw into the window: {}", SDL_GetError());
        return 1;
    }
    SDL_StartTextInput();

    Engine& e = game.engine();
    Input& in = game.input();
    auto syncSize = [&] {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(w.renderer, &pw, &ph);
        if (pw > 0 && ph > 0 && (pw != e.screenWidth || ph != e.screenHeight)) game.Resize(pw, ph);
    };
    syncSize();
    log::Info("Window open at {} x {} pixels", e.screenWidth, e.screenHeight);

    // Vibration on the desktop: a short shake of the picture (the device also logs it).
    int shakeFrames = 0;
    if (game.platform().device)
        game.platform().device->SetVibrateHandler([&shakeFrames] { shakeFrames = 18; });

    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool running = true;
    bool presentAll = true;  // the window shows none of the picture yet, or lost it
    auto handle = [&](const SDL_Event& ev) {
        switch (ev.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        syncSize();
                        presentAll = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        presentAll = true;
                        break;
                    // The desktop's background: another window has the focus, or this one
                    // is minimised. The engine ignores a repeat of the state it is in.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        e.ApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        e.ApplicationPause(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    in.PointerDown(ToScreen(w, float(ev.button.x), float(ev.button.y), e));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    in.PointerUp(ToScreen(w, float(ev.button.x), float(ev.button.y), e));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    in.PointerMove(ToScreen(w, float(ev.motion.x), float(ev.motion.y), e));
                break;
            case SDL_MOUSEWHEEL:
                in.Wheel(float(ev.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p{ev.tfinger.x * float(e.screenWidth), ev.tfinger.y * float(e.screenHeight)};
                if (ev.type == SDL_FINGERDOWN && !fingerDown) {
                    finger = ev.tfinger.fingerId;
                    fingerDown = true;
                    in.PointerDown(p);
                } else if (fingerDown && ev.tfinger.fingerId == finger) {
                    if (ev.type == SDL_FINGERUP) {
                        fingerDown = false;
                        in.PointerUp(p);
                    } else {
                        in.PointerMove(p);
                    }
                }
                break;
            }
            case SDL_TEXTINPUT:
                in.TypeText(ev.text.text);
                break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_BACKSPACE) in.Backspace();
                if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER)
                    in.Submit();
                // Development key: a sample push message, as if one had arrived.
                if (ev.key.keysym.sym == SDLK_F9 && ev.key.repeat == 0 && game.platform().push) {
                    log::Info("F9: the simulated push SDK delivers a sample message");
                    game.platform().push->DeliverMessage(SimulatedPushSdk::SampleMessage());
                }
                break;
            default:
                break;
        }
    };

    // Frames come at a fixed cadence whether or not the picture changes, so timers, routines and
    // network polling keep their timing; between frames the loop sleeps on the event queue.
    // Only the pixels the renderer drew are uploaded, and the window is presented only when the
    // picture changed (or the window needs it whole again), so a still picture is nearly free.
    const double frequency = double(SDL_GetPerformanceFrequency());
    const auto tick = Uint64(frequency / kFramesPerSecond);
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 due = last;
    int frames = 0;
    while (running) {
        in.BeginFrame();
        for (SDL_Event ev; running;) {
            Uint64 now = SDL_GetPerformanceCounter();
            if (now >= due) {
                while (SDL_PollEvent(&ev)) handle(ev);
                break;
            }
            // Whole milliseconds, rounded up, so the wait does not end just short of the frame.
            int ms = int(double(due - now) * 1000.0 / frequency) + 1;
            if (SDL_WaitEventTimeout(&ev, ms)) handle(ev);
        }
        if (!running) break;
        Uint64 now = SDL_GetPerformanceCounter();
        float seconds = float(double(now - last) / frequency);
        last = now;
        // After a stall the cadence starts again from now instead of running frames back to back.
        due = now > due + tick ? now + tick : due + tick;
        game.Frame(std::min(seconds, kMaxFrameSeconds));
        FrameChange change = game.Render();

        Surface& s = game.surface();
        if (!w.texture || w.textureW != s.width() || w.textureH != s.height()) {
            if (w.texture) SDL_DestroyTexture(w.texture);
            w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, s.width(), s.height());
            w.textureW = s.width();
            w.textureH = s.height();
            presentAll = true;
        }
        bool shaking = shakeFrames > 0;
        if (w.texture && (change.changed || presentAll || shaking)) {
            if (presentAll) {
                SDL_UpdateTexture(w.texture, nullptr, s.data(), s.stride());
            } else {
                for (const PixelBox& box : change.boxes) {
                    SDL_Rect rect{box.x, box.y, box.w, box.h};
                    const std::uint8_t* first =
                        s.data() + std::ptrdiff_t(box.y) * s.stride() + std::ptrdiff_t(box.x) * 4;
                    SDL_UpdateTexture(w.texture, &rect, first, s.stride());
                }
            }
            SDL_RenderClear(w.renderer);
            SDL_Rect target{0, 0, s.width(), s.height()};
            if (shaking) {
                --shakeFrames;
                target.x = int(std::lround(6.0 * std::sin(shakeFrames * 1.9)));
            }
            SDL_RenderCopy(w.renderer, w.texture, nullptr, &target);
            SDL_RenderPresent(w.renderer);
            presentAll = false;
        }
        if (options.maxFrames > 0 && ++frames >= options.maxFrames) running = false;
    }
    if (game.platform().device) game.platform().device->SetVibrateHandler({});
    if (!options.screenshotAtExit.empty()) {
        if (Result<void> shot = game.surface().WritePng(options.screenshotAtExit); !shot)
            log::Error("Could not write the screenshot: {}", shot.error());
    }
    return 0;
}

}  // namespace engine
