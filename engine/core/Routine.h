#pragma once
// Timed routines: C++20 coroutines that wait in scaled game time.
//
//   Routine Blink() { co_await Wait(0.5f); Hide(); co_await NextFrame(); Show(); }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait, then resumes on the main thread after the
// per-frame steps of the frame in which its wait is over. It belongs to the component that
// started it and ends when that component is destroyed or its object is deactivated. A routine
// that throws ends there; the engine logs the error like any other step's and the frame goes on.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

class Routine {
public:
    struct promise_type {
        double wakeTime = 0;         // resume once the scaled clock reaches this
        std::int64_t wakeFrame = 0;  // ... and the frame counter reaches this
        double* clock = nullptr;     // the engine's scaled clock, set when started
        const std::int64_t* frame = nullptr;
        std::exception_ptr error;  // what the body threw, until Resume hands it on

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // True when its wait is over at this clock and frame.
    bool Ready(double clock, std::int64_t frame) const {
        const auto& p = handle_.promise();
        return clock >= p.wakeTime && frame >= p.wakeFrame;
    }
    void Bind(double* clock, const std::int64_t* frame) {
        handle_.promise().clock = clock;
        handle_.promise().frame = frame;
    }
    // Runs up to the next wait or the end; rethrows what the body threw (the routine is then done).
    void Resume() {
        handle_.resume();
        if (auto error = std::exchange(handle_.promise().error, nullptr))
            std::rethrow_exception(error);
    }

private:
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await Wait(s): resume on the first frame at least s seconds of scaled time later
// (never on the frame that started the wait).
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wakeTime = DueTime(*p.clock, seconds);
        p.wakeFrame = *p.frame + 1;
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wakeTime = 0;
        p.wakeFrame = *p.frame + 1;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
