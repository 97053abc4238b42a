#pragma once
// The codec between records (net/Fields.h) and generic name-to-value maps, and the MD5 digest
// text of the network layer.
#include <stdexcept>
#include <string>

#include "net/Fields.h"
#include "net/JsonValue.h"

namespace TzNetWork {

// Decode met a value of the wrong shape; `field` names where ("data.indexShowAds").
class ConversionError : public std::runtime_error {
public:
    ConversionError(std::string field, std::string reason);
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

private:
    std::string field_, reason_;
};

class DictionaryUtils {
public:
    // 32 lower-case hex digits: the MD5 digest of the input's bytes (UTF-8).
    static std::string MD5Hash(const std::string& input);

    // The record as a map of its fields in declared order: a text with no value is present as
    // null, an array, list or nested record that is nothing is left out.
    template <fields::Record R>
    static Dictionary encode(const R& obj);
    // The same; a null Dictionary when obj is nothing.
    template <fields::Record R>
    static Dictionary encode(const R* obj);

    // Fills the fields of `ret` whose names the map holds, in declared order, and returns it;
    // the others keep their values. Throws ConversionError at the first value of the wrong shape:
    // the fields before it stay assigned, that one and the ones after are untouched.
    template <fields::Record R>
    static R& Decode(R& ret, const Dictionary& dictionary);
};

namespace codec {

template <class E>
Dictionary EncodeElement(const E& value) {
    static_assert(fields::Element<E>, "an element is a primitive, a text or a record");
    if constexpr (fields::Record<E>)
        return DictionaryUtils::encode(value);
    else if constexpr (fields::TextKind<E> && fields::Optional<E>::value)
        return value ? Dictionary(*value) : Dictionary();
    else
        return Dictionary(value);
}

// Puts the field's value under `name`, or nothing when the value is nothing.
template <class T>
void Put(Dictionary& map, const char* name, const T& value) {
    if constexpr (fields::Primitive<T> || fields::TextKind<T>) {
        map[name] = EncodeElement(value);
    } else if constexpr (fields::Optional<T>::value) {
        if (value) Put(map, name, *value);
    } else if constexpr (fields::Array<T> || fields::ListKind<T>) {
        Dictionary items = Dictionary::array();
        for (const auto& item : value) items.push_back(EncodeElement(item));
        map[name] = std::move(items);
    } else {
        static_assert(fields::Record<T>, "not a kind the codec knows");
        map[name] = DictionaryUtils::encode(value);
    }
}

template <class E>
E DecodeElement(const Dictionary& value, bool loose) {
    if constexpr (fields::Record<E>) {
        if (!value.is_object()) throw ConversionError("", "is not a map");
        E record{};
        DictionaryUtils::Decode(record, value);
        return record;
    } else {
        auto converted = loose ? json_value::Loose<E>(value) : json_value::Exact<E>(value);
        if (!converted) throw ConversionError("", converted.error());
        return std::move(*converted);
    }
}

template <class T>
T DecodeValue(const Dictionary& value) {
    if constexpr (fields::Primitive<T> || fields::TextKind<T>) {
        return DecodeElement<T>(value, true);
    } else if constexpr (fields::Optional<T>::value) {
        return T(DecodeValue<fields::Bare<T>>(value));
    } else if constexpr (fields::Array<T> || fields::ListKind<T>) {
        using E = typename T::value_type;
        static_assert(fields::Element<E>, "an element is a primitive, a text or a record");
        if (!value.is_array()) throw ConversionError("", "is not an array");
        // An array of primitives or texts must already hold values of its element kind; a list
        // converts each item.
        const bool loose = fields::ListKind<T>;
        T items;
        for (const Dictionary& item : value) items.push_back(DecodeElement<E>(item, loose));
        return items;
    } else {
        return DecodeElement<T>(value, true);
    }
}

}  // namespace codec

template <fields::Record R>
Dictionary DictionaryUtils::encode(const R& obj) {
    Dictionary map = Dictionary::object();
    ForEachField<R>([&](const auto& field) { codec::Put(map, field.name, obj.*field.member); });
    return map;
}

template <fields::Record R>
Dictionary DictionaryUtils::encode(const R* obj) {
    return obj ? encode(*obj) : Dictionary();
}

template <fields::Record R>
R& DictionaryUtils::Decode(R& ret, const Dictionary& dictionary) {
    if (!dictionary.is_object()) throw ConversionError("", "is not a map");
    ForEachField<R>([&](const auto& field) {
        const auto found = dictionary.find(field.name);
        if (found == dictionary.end()) return;
        using T = typename std::remove_cvref_t<decltype(field)>::Type;
        try {
            ret.*field.member = codec::DecodeValue<T>(*found);
        } catch (const ConversionError& error) {
            const std::string inner = error.field().empty() ? "" : "." + error.field();
            throw ConversionError(field.name + inner, error.reason());
        }
    });
    return ret;
}

}  // namespace TzNetWork
