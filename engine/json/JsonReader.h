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
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace quartet::engine {

namespace detail {

// The walk over the parsed text lives in JsonReader.cpp; a record type hands it a plain table
// of its fields (name, offset, kind), built once per type, so reading a field is a compare and
// a store rather than a chain of calls.
enum class ValueKind : unsigned char { Int, Float, Bool, String, SharedText, Record, Array };

struct RecordReader;
struct ArrayReader;

// What a value is and, for a record or an array, how to read what it holds.
struct ValueReader {
    ValueKind kind;
    const RecordReader* record = nullptr;
    const ArrayReader* array = nullptr;
};

// A key's first 16 bytes as two words, zero past its end, and which of those bytes are the
// key's: most keys compare in a few steps.
struct KeyPattern {
    std::array<std::uint64_t, 2> words;
    std::array<std::uint64_t, 2> mask;
};
KeyPattern keyPattern(std::string_view name);

// One field of a record laid out in memory: its member sits `offset` bytes into the record.
struct FieldReader {
    std::string_view name;
    KeyPattern key;
    std::size_t offset;
    ValueReader value;
};

struct RecordReader {
    const FieldReader* fields;
    std::size_t count;
    void (*reset)(void* record);  // a repeated key starts over rather than mixing two objects
};

// How to size a std::vector and where its elements are, whatever the element type.
struct ArrayReader {
    // Sizes the vector to `size` new elements and returns the first (null for std::vector<bool>).
    void* (*resize)(void* vector, std::size_t size);
    std::size_t elementSize;
    ValueReader element;
    // std::vector<bool> hands out proxies, not bool&, so its elements are set one by one.
    void (*setBool)(void* vector, std::size_t index, bool value);
};

Result<void> readRoot(std::string_view text, void* record, const RecordReader& reader);

template <JsonRecord T>
const RecordReader& recordReaderOf();

template <class T>
void* resizeVector(void* vector, std::size_t size) {
    auto& elements = *static_cast<std::vector<T>*>(vector);
    elements.clear();
    elements.resize(size);
    if constexpr (std::is_same_v<T, bool>) return nullptr;
    else return elements.data();
}

inline void setBoolAt(void* vector, std::size_t index, bool value) { (*static_cast<std::vector<bool>*>(vector))[index] = value; }

template <class T>
const ArrayReader& arrayReaderOf();

template <class T>
ValueReader valueReaderOf() {
    if constexpr (std::is_same_v<T, int>) {
        return {ValueKind::Int};
    } else if constexpr (std::is_same_v<T, float>) {
        return {ValueKind::Float};
    } else if constexpr (std::is_same_v<T, bool>) {
        return {ValueKind::Bool};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {ValueKind::String};
    } else if constexpr (std::is_same_v<T, SharedText>) {
        return {ValueKind::SharedText};
    } else if constexpr (isVector<T>) {
        return {ValueKind::Array, nullptr, &arrayReaderOf<typename T::value_type>()};
    } else if constexpr (JsonRecord<T>) {
        static_assert(hasUniqueNames<T>(), "two fields of a JSON record share one name");
        return {ValueKind::Record, &recordReaderOf<T>(), nullptr};
    } else {
        static_assert(unsupportedFieldType<T>,
                      "a JSON field is an int, float, bool, std::string, SharedText, record or std::vector of these");
        return {};
    }
}

template <class T>
const ArrayReader& arrayReaderOf() {
    static const ArrayReader reader{&resizeVector<T>, sizeof(T), valueReaderOf<T>(), std::is_same_v<T, bool> ? &setBoolAt : nullptr};
    return reader;
}

// The member may belong to a base of the record, so the offset is taken from the record read into.
template <class T, class Base, class Value>
std::size_t offsetIn(const T& record, Value Base::*member) {
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&(record.*member)) - reinterpret_cast<const char*>(&record));
}

template <class T, std::size_t... I>
std::array<FieldReader, sizeof...(I)> makeFieldReaders(std::index_sequence<I...>) {
    constexpr auto fields = T::jsonFields();
    const T probe{};  // offsets are taken from a real object, whatever the record's layout
    return {FieldReader{std::get<I>(fields).name, keyPattern(std::get<I>(fields).name), offsetIn(probe, std::get<I>(fields).member),
                        valueReaderOf<std::remove_cvref_t<decltype(probe.*(std::get<I>(fields).member))>>()}...};
}

template <class T>
void resetRecord(void* record) {
    *static_cast<T*>(record) = T{};
}

template <JsonRecord T>
const RecordReader& recordReaderOf() {
    static const std::array fields = makeFieldReaders<T>(std::make_index_sequence<fieldCount<T>>{});
    static const RecordReader reader{fields.data(), fields.size(), &resetRecord<T>};
    return reader;
}

}  // namespace detail

/// Reads a record from JSON text whose root is an object; the error names the key path.
template <JsonRecord T>
Result<T> readJson(std::string_view text) {
    static_assert(detail::hasUniqueNames<T>(), "two fields of a JSON record share one name");
    T record{};
    Result<void> read = detail::readRoot(text, &record, detail::recordReaderOf<T>());
    if (!read) return read.error();
    return record;
}

/// The keys of a JSON object's text whose values are not null, in text order; the error says what the text is if not an object.
Result<std::vector<std::string>> readKeys(std::string_view text);

}  // namespace quartet::engine
