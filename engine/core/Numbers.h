#pragma once
// Checked numbers from outside the program (files, scripts, the command line): a value is taken
// only when it is of the right kind and inside the range its reader allows, so nothing wraps,
// turns infinite or overflows further on. A refusal is the "what" of a "file: field: what"
// message, e.g. "must be a whole number from 1 to 1400".
//
//     if (auto n = engine::WholeNumberFromJson<int>(j["order"], -1000, 1000)) use(*n);
//     else Refuse(file + ": order: " + n.error());
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Result.h"

namespace engine {

// Level numbers and counters are 32-bit: a step past either end stays at that end, so a stored
// extreme is an out-of-range number like any other instead of an overflow.
constexpr int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

namespace numbers_detail {

template <class T>
std::string Text(T v) {
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(v);
    } else {
        std::ostringstream out;
        out << v;
        return out.str();
    }
}

template <class T>
Failure OutOfRange(T lo, T hi) {
    return Fail(std::string(std::is_integral_v<T> ? "must be a whole number" : "must be a number") +
                " from " + Text(lo) + " to " + Text(hi));
}

}  // namespace numbers_detail

// `value` when it lies in lo..hi (both included), for any arithmetic kind of `value`: a whole
// number from a wider kind, or a double that must be finite (and whole when T is).
template <class T, class V>
Result<T> InRange(V value, T lo, T hi) {
    static_assert(std::is_arithmetic_v<T> && std::is_arithmetic_v<V>);
    if constexpr (std::is_integral_v<V>) {
        if constexpr (std::is_integral_v<T>) {
            if (std::cmp_less(value, lo) || std::cmp_greater(value, hi))
                return numbers_detail::OutOfRange(lo, hi);
            return static_cast<T>(value);
        } else {
            return InRange<T>(static_cast<long double>(value), lo, hi);
        }
    } else {
        // Compared as long double before any narrowing: a double past a float's range, or past
        // an int's, is refused instead of becoming inf or an undefined conversion.
        const auto wide = static_cast<long double>(value);
        if (!std::isfinite(wide) || wide < static_cast<long double>(lo) ||
            wide > static_cast<long double>(hi))
            return numbers_detail::OutOfRange(lo, hi);
        if constexpr (std::is_integral_v<T>) {
            if (std::trunc(wide) != wide) return numbers_detail::OutOfRange(lo, hi);
        }
        return static_cast<T>(value);
    }
}

// A JSON value (any nlohmann::basic_json) as a whole number in lo..hi. Only JSON integers
// count; 2.0 or "2" are refused, as is anything that does not fit, however large.
template <class T, class Json>
Result<T> WholeNumberFromJson(const Json& value, T lo, T hi) {
    static_assert(std::is_integral_v<T>);
    if (!value.is_number_integer()) return numbers_detail::OutOfRange(lo, hi);
    if (value.is_number_unsigned()) return InRange<T>(value.template get<std::uint64_t>(), lo, hi);
    return InRange<T>(value.template get<std::int64_t>(), lo, hi);
}

// A JSON number (whole or not) as a finite number in lo..hi.
template <class T, class Json>
Result<T> NumberFromJson(const Json& value, T lo, T hi) {
    static_assert(std::is_floating_point_v<T>);
    if (!value.is_number()) return numbers_detail::OutOfRange(lo, hi);
    if (value.is_number_unsigned()) return InRange<T>(value.template get<std::uint64_t>(), lo, hi);
    if (value.is_number_integer()) return InRange<T>(value.template get<std::int64_t>(), lo, hi);
    return InRange<T>(value.template get<double>(), lo, hi);
}

// The whole of `text` as a number in lo..hi: decimal digits with an optional '-' for whole
// numbers; for others also a fraction and an exponent ("1.5", "2e-3"). No spaces, no '+'.
template <class T>
Result<T> NumberFromText(std::string_view text, T lo, T hi) {
    const char* end = text.data() + text.size();
    if constexpr (std::is_integral_v<T>) {
        long long v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        if (text.empty() || ec != std::errc() || ptr != end)
            return numbers_detail::OutOfRange(lo, hi);
        return InRange<T>(v, lo, hi);
    } else {
        double v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        if (text.empty() || ec != std::errc() || ptr != end)
            return numbers_detail::OutOfRange(lo, hi);
        return InRange<T>(v, lo, hi);
    }
}

}  // namespace engine
