#pragma once
// The generic reader: JSON text to a record through the record's field list.
// Keys match exactly and case-sensitively; unknown keys are ignored; key order does not matter;
// a missing key or null leaves the field zero or empty; an integer is a number without fraction
// or exponent that fits 32 bits; a float is any number within float range. Every failure is an
// Error naming the key path and what was wrong ("tileData[3].column: expected an integer, found
// a string"); nothing throws, and a failure to allocate is an Error too. A UTF-8 byte-order mark
// is skipped; UTF-16 text is refused as such.
#include "engine/core/Result.h"
#include "engine/json/JsonRecord.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quartet::engine {

namespace detail {

// The parser's value and error types live in JsonReader.cpp; templates only pass them on.
class JsonValue;
class JsonReadState;

bool readInt(const JsonValue& value, int& out, JsonReadState& state);
bool readFloat(const JsonValue& value, float& out, JsonReadState& state);
bool readBool(const JsonValue& value, bool& out, JsonReadState& state);
bool readString(const JsonValue& value, std::string& out, JsonReadState& state);

// How to read one field of a record laid out in memory at `record`.
struct FieldReader {
    std::string_view name;
    bool (*read)(void* record, const JsonValue& value, JsonReadState& state);
};

struct RecordReader {
    const FieldReader* fields;
    std::size_t count;
};

// How to size a std::vector and read its elements, whatever the element type.
struct ArrayReader {
    void (*resize)(void* vector, std::size_t size);
    bool (*readElement)(void* vector, std::size_t index, const JsonValue& value, JsonReadState& state);
};

bool readRecord(const JsonValue& value, void* record, const RecordReader& reader, JsonReadState& state);
bool readArray(const JsonValue& value, void* vector, const ArrayReader& reader, JsonReadState& state);
Result<void> readRoot(std::string_view text, void* record, const RecordReader& reader);

template <class T>
bool readValue(T& out, const JsonValue& value, JsonReadState& state);

template <class T, std::size_t I>
bool readFieldAt(void* record, const JsonValue& value, JsonReadState& state) {
    constexpr auto field = std::get<I>(T::jsonFields());
    return readValue(static_cast<T*>(record)->*field.member, value, state);
}

template <class T, std::size_t... I>
constexpr std::array<FieldReader, sizeof...(I)> makeFieldReaders(std::index_sequence<I...>) {
    return {FieldReader{std::get<I>(T::jsonFields()).name, &readFieldAt<T, I>}...};
}

template <JsonRecord T>
inline constexpr auto fieldReaders = makeFieldReaders<T>(std::make_index_sequence<fieldCount<T>>{});

template <JsonRecord T>
inline constexpr RecordReader recordReader{fieldReaders<T>.data(), fieldReaders<T>.size()};

template <class T>
void resizeVector(void* vector, std::size_t size) {
    auto& elements = *static_cast<std::vector<T>*>(vector);
    elements.clear();
    elements.resize(size);
}

template <class T>
bool readElement(void* vector, std::size_t index, const JsonValue& value, JsonReadState& state) {
    auto& elements = *static_cast<std::vector<T>*>(vector);
    if constexpr (std::is_same_v<T, bool>) {
        // std::vector<bool> hands out proxies, not bool&.
        bool element = false;
        if (!readBool(value, element, state)) return false;
        elements[index] = element;
        return true;
    } else {
        return readValue(elements[index], value, state);
    }
}

template <class T>
inline constexpr ArrayReader arrayReader{&resizeVector<T>, &readElement<T>};

template <class T>
bool readValue(T& out, const JsonValue& value, JsonReadState& state) {
    if constexpr (std::is_same_v<T, int>) {
        return readInt(value, out, state);
    } else if constexpr (std::is_same_v<T, float>) {
        return readFloat(value, out, state);
    } else if constexpr (std::is_same_v<T, bool>) {
        return readBool(value, out, state);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return readString(value, out, state);
    } else if constexpr (std::is_same_v<T, SharedText>) {
        std::string text;
        if (!readString(value, text, state)) return false;
        out = SharedText(std::move(text));
        return true;
    } else if constexpr (isVector<T>) {
        return readArray(value, &out, arrayReader<typename T::value_type>, state);
    } else if constexpr (JsonRecord<T>) {
        static_assert(hasUniqueNames<T>(), "two fields of a JSON record share one name");
        out = T{};  // a repeated key starts over rather than mixing two objects
        return readRecord(value, &out, recordReader<T>, state);
    } else {
        static_assert(unsupportedFieldType<T>,
                      "a JSON field is an int, float, bool, std::string, SharedText, record or std::vector of these");
        return false;
    }
}

}  // namespace detail

/// Reads a record from JSON text whose root is an object; the error names the key path.
template <JsonRecord T>
Result<T> readJson(std::string_view text) {
    static_assert(detail::hasUniqueNames<T>(), "two fields of a JSON record share one name");
    T record{};
    Result<void> read = detail::readRoot(text, &record, detail::recordReader<T>);
    if (!read) return read.error();
    return record;
}

/// The keys of a JSON object's text whose values are not null, in text order; the error says what the text is if not an object.
Result<std::vector<std::string>> readKeys(std::string_view text);

}  // namespace quartet::engine
