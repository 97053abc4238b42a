#pragma once
// Result<T>: what a call that can fail hands back, either its value or the text of why it failed.
// Engine and tool functions return one instead of an error string, a string out-parameter or an
// error field; [[nodiscard]] makes the compiler insist the caller looks at it.
//
//     Result<std::string> ReadFile(const std::string& path);
//     if (auto text = ReadFile(path)) Use(*text); else Report(text.error());
//     return Fail(path + ": cannot be read");   // from inside a function returning any Result
#include <string>
#include <utility>
#include <variant>

namespace engine {

// The failed half of a Result; converts to a Result of any type.
struct Failure {
    std::string text;
};

// Why a call failed: `return Fail("...")`.
inline Failure Fail(std::string text) {
    return Failure{std::move(text)};
}

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.text)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; throws std::bad_variant_access on a failure, so a missed check never reads
    // garbage.
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Why it failed; empty when ok().
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_);
    }

private:
    std::variant<T, std::string> state_;
};

// A call that has no value to hand back, only whether it worked.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), error_(std::move(failure.text)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Why it failed; empty when ok().
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

// The success of a Result<void>: `return Done();`.
inline Result<void> Done() {
    return {};
}

}  // namespace engine
