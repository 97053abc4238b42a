#pragma once
// Records (net/Fields.h) as JSON text: the messages' wire form and the stored configuration.
//
// Writing: one compact object, a member per field in declared order, UTF-8. A text with no value
// is written as "", an array or list that is nothing as [], a nested record that is nothing as a
// new record's object; a float is written in the shortest form that reads back to the same
// float (0.4f as 0.4), a non-finite number as null.
//
// Reading: members matched to fields by exact name, members the record lacks ignored, fields the
// object lacks left as they are. A member whose JSON type does not match its field, or a number
// out of the field's range, leaves the field as it is and is reported as a JsonProblem; the rest
// is still read.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "net/Fields.h"
#include "net/JsonValue.h"

namespace TzNetWork {

// A member that was not read: its path ("data.indexShowAds") and why.
struct JsonProblem {
    std::string member;
    std::string why;
};

// The text as a JSON string literal, quotes included; invalid UTF-8 becomes U+FFFD.
std::string JsonString(const std::string& text);

namespace json_text {

template <class T>
void Write(std::string& out, const T& value);

template <fields::Record R>
void WriteRecord(std::string& out, const R& record) {
    out += '{';
    bool first = true;
    ForEachField<R>([&](const auto& field) {
        if (!first) out += ',';
        first = false;
        out += JsonString(field.name);
        out += ':';
        Write(out, record.*field.member);
    });
    out += '}';
}

// The shortest text that reads back, through a JSON reader's double, to the same float.
void WriteFloat(std::string& out, float value);

template <class T>
void WriteNumber(std::string& out, T value) {
    if constexpr (std::is_same_v<T, float>) {
        WriteFloat(out, value);
    } else {
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) {
                out += "null";
                return;
            }
        }
        char digits[32];
        // Without a format, to_chars writes the shortest text that reads back to the same value.
        out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
}

template <class T>
void Write(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        WriteNumber(out, static_cast<int>(value));
    } else if constexpr (fields::Primitive<T>) {
        WriteNumber(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out += JsonString(value);
    } else if constexpr (fields::Optional<T>::value) {
        Write(out, value ? *value : fields::Bare<T>{});
    } else if constexpr (fields::Array<T> || fields::ListKind<T>) {
        static_assert(fields::Element<typename T::value_type>,
                      "an element is a primitive, a text or a record");
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            Write(out, value[i]);
        }
        out += ']';
    } else {
        static_assert(fields::Record<T>, "not a kind the JSON text knows");
        WriteRecord(out, value);
    }
}

template <fields::Record R>
void Read(const Dictionary& object, R& record, const std::string& prefix,
          std::vector<JsonProblem>& problems) {
    ForEachField<R>([&](const auto& field) {
        const auto found = object.find(field.name);
        if (found == object.end()) return;
        using T = typename std::remove_cvref_t<decltype(field)>::Type;
        const std::string member = prefix + field.name;
        if constexpr (fields::Primitive<T> || fields::TextKind<T>) {
            auto value = json_value::Exact<T>(*found);
            if (value)
                record.*field.member = std::move(*value);
            else
                problems.push_back({member, value.error()});
        } else {
            // Arrays and lists are left out until a stored record needs them.
            static_assert(fields::Record<T>, "the reader knows primitives, texts and records");
            if (found->is_object())
                Read(*found, record.*field.member, member + ".", problems);
            else
                problems.push_back({member, "is not an object"});
        }
    });
}

}  // namespace json_text

// The record as one compact JSON object.
template <fields::Record R>
std::string JsonText(const R& record) {
    std::string out;
    json_text::WriteRecord(out, record);
    return out;
}

// Reads the members of a JSON object into `record`; returns the members it could not read.
template <fields::Record R>
std::vector<JsonProblem> ReadJson(const Dictionary& object, R& record) {
    std::vector<JsonProblem> problems;
    json_text::Read(object, record, "", problems);
    return problems;
}

}  // namespace TzNetWork
