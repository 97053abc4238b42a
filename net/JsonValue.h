#pragma once
// One JSON value as the value of a primitive or text field, two ways:
//   Exact: the JSON type must be the field's (a number for a number, true or false for a
//          boolean, a string or null for a text) and a number must fit the field's kind;
//   Loose: the codec's conversion: numbers into one another, texts parsed into numbers and
//          booleans, any value into text.
// Both hand back the value or why it cannot be one.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Result.h"
#include "net/Fields.h"

namespace TzNetWork {

// The generic name-to-value map of the codec: members keep the order they were put in.
using Dictionary = nlohmann::ordered_json;

namespace json_value {

using engine::Fail;
using engine::Result;

// char as the integer kind of its signedness, for the standard range helpers.
template <class T>
using AsInteger =
    std::conditional_t<std::is_same_v<T, char>,
                       std::conditional_t<std::is_signed_v<char>, signed char, unsigned char>, T>;

template <class T>
Result<T> FromWholeNumber(const Dictionary& value) {
    using I = AsInteger<T>;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (!std::in_range<I>(number)) return Fail("is out of range");
        return static_cast<T>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (!std::in_range<I>(number)) return Fail("is out of range");
    return static_cast<T>(number);
}

template <class T>
Result<T> FromDouble(double number) {
    if constexpr (std::is_floating_point_v<T>) {
        // Past the kind's largest value but rounding down to it still counts (FLT_MAX's
        // shortest text is a little above it).
        const T value = static_cast<T>(number);
        if (!std::isfinite(value)) return Fail("is out of range");
        return value;
    } else {
        // Halves go to the even neighbour, as the platform's numeric conversion does.
        const double whole = std::nearbyint(number);
        const double low = static_cast<double>(std::numeric_limits<T>::min());
        const double pastHigh = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (!(whole >= low && whole < pastHigh)) return Fail("is out of range");
        return static_cast<T>(whole);
    }
}

inline bool SameLetters(const std::string& text, const char* lower) {
    std::size_t i = 0;
    for (; lower[i] != '\0'; ++i) {
        if (i == text.size()) return false;
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i]) return false;
    }
    return i == text.size();
}

template <class T>
Result<T> FromText(const std::string& text) {
    if constexpr (std::is_same_v<T, bool>) {
        if (SameLetters(text, "true")) return true;
        if (SameLetters(text, "false")) return false;
        return Fail("does not read as true or false");
    } else {
        T number{};
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, number);
        if (error == std::errc::result_out_of_range) return Fail("is out of range");
        if (error != std::errc{} || stop != end || text.empty())
            return Fail("does not read as a number");
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(number)) return Fail("does not read as a finite number");
        }
        return number;
    }
}

template <class T>
Result<T> Exact(const Dictionary& value) {
    if constexpr (fields::TextKind<T>) {
        if (value.is_null()) return T{};  // a text with no value
        if (!value.is_string()) return Fail("is not a text");
        return T(value.get<std::string>());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return Fail("is not true or false");
        return value.get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return Fail("is not a number");
        return FromDouble<T>(value.get<double>());
    } else {
        static_assert(fields::Primitive<T>, "not a primitive or text kind");
        if (!value.is_number_integer()) return Fail("is not a whole number");
        return FromWholeNumber<T>(value);
    }
}

template <class T>
Result<T> Loose(const Dictionary& value) {
    if constexpr (fields::TextKind<T>) {
        if (value.is_null()) return T{};  // a text with no value
        if (value.is_string()) return T(value.get<std::string>());
        return T(value.dump());
    } else {
        static_assert(fields::Primitive<T>, "not a primitive or text kind");
        if (value.is_string()) return FromText<T>(value.get<std::string>());
        if (value.is_boolean()) return static_cast<T>(value.get<bool>() ? 1 : 0);
        if (!value.is_number()) return Fail("is not a number, a text or a boolean");
        if constexpr (std::is_same_v<T, bool>) {
            return value.get<double>() != 0.0;
        } else if constexpr (std::is_floating_point_v<T>) {
            return FromDouble<T>(value.get<double>());
        } else {
            if (value.is_number_integer()) return FromWholeNumber<T>(value);
            return FromDouble<T>(value.get<double>());
        }
    }
}

}  // namespace json_value
}  // namespace TzNetWork
