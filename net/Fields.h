#pragma once
// How a record shows its public fields to the codec and to the JSON text writer and reader: a
// static constexpr `fields` tuple of Field{name, member}, in declared order, written once per
// record. A derived record starts its tuple with its base's fields:
//
//     static constexpr auto fields = std::tuple_cat(
//         CSMessage::fields, std::tuple{Field{"level", &CSLevelLog::level}, ...});
//
// The kinds a field may have:
//   primitive       bool, char, the signed and unsigned integers, float, double
//   text            std::string, or std::optional<std::string> when it can hold no value
//   array           std::vector<E>
//   generic list    List<E>
//   record          a struct with its own `fields`
// where E is a primitive, a text or a record; an array, a list or a record may also sit in a
// std::optional when it can be nothing.
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace TzNetWork {

// A text field that can hold no value.
using OptionalText = std::optional<std::string>;

// One public field of Record: its name (the JSON member's) and its member pointer.
template <class Record, class T>
struct Field {
    using Type = T;
    const char* name;
    T Record::*member;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Record, class T>
Field(const char*, T Record::*) -> Field<Record, T>;

// The generic list kind: a list of E. A type of its own so that it is told apart from arrays.
template <class E>
class List : public std::vector<E> {
public:
    using std::vector<E>::vector;
};

namespace fields {

// Optional<T>::value: whether T is a std::optional; Value: the kind inside it, or T itself.
template <class T>
struct Optional : std::false_type {
    using Value = T;
};
template <class T>
struct Optional<std::optional<T>> : std::true_type {
    using Value = T;
};
template <class T>
using Bare = typename Optional<T>::Value;

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<List<E>> : std::true_type {};

// bool, char, the integers of 8 to 64 bits and the two floating kinds: every arithmetic kind
// but the wide characters and long double.
template <class T>
concept Primitive =
    std::is_arithmetic_v<T> && !std::is_same_v<T, long double> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;
template <class T>
concept TextKind = std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>;
template <class T>
concept Record = requires {
    T::fields;
};
template <class T>
concept Array = IsVector<Bare<T>>::value;
template <class T>
concept ListKind = IsList<Bare<T>>::value;
template <class T>
concept Element = Primitive<T> || TextKind<T> || Record<T>;

}  // namespace fields

// Calls fn(field) for each of the record's fields, in declared order.
template <fields::Record R, class Fn>
void ForEachField(Fn&& fn) {
    std::apply([&](const auto&... field) { (fn(field), ...); }, R::fields);
}

class Extension {
public:
    // True when T is the generic list kind (List<E>, also when it may be nothing); arrays and
    // other collections answer false.
    template <class T>
    static constexpr bool IsGenericList() {
        return fields::ListKind<T>;
    }
};

}  // namespace TzNetWork
