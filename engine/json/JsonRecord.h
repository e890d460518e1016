#pragma once
// A JSON record lists its fields once, in declaration order, with their JSON names:
//   static constexpr auto jsonFields() { return std::tuple{engine::field("time", &TileData::time), ...}; }
// The writer (JsonWriter.h) walks that list at compile time; the reader (JsonReader.h) makes a
// table of it (name, offset, kind) once per type.
// Field types: int, float, bool, std::string, SharedText (a text its copies share), another
// record, and std::vector of any of these.
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/SharedText.h"

namespace quartet::engine {

/// One field of a record: the JSON name and the member it maps to.
template <class Record, class Value>
struct JsonField {
    /// The key in the JSON object.
    std::string_view name;
    /// The member the value is read into and written from.
    Value Record::*member;
};

/// Declares one field inside jsonFields(); the name is matched exactly, case included.
template <class Record, class Value>
constexpr JsonField<Record, Value> field(std::string_view name, Value Record::*member) {
    return {name, member};
}

/// A type whose static constexpr jsonFields() returns a std::tuple of fields.
template <class T>
concept JsonRecord = requires {
    std::tuple_size<decltype(T::jsonFields())>::value;
};

namespace detail {

template <class T>
inline constexpr bool isVector = false;
template <class T>
inline constexpr bool isVector<std::vector<T>> = true;

template <class T>
inline constexpr bool unsupportedFieldType = false;

template <JsonRecord T>
inline constexpr std::size_t fieldCount = std::tuple_size_v<decltype(T::jsonFields())>;

// Two fields under one name would make reading ambiguous and writing invalid JSON.
template <JsonRecord T>
consteval bool hasUniqueNames() {
    return std::apply(
        [](const auto&... fields) {
            const std::string_view names[] = {fields.name..., {}};
            for (std::size_t i = 0; i < sizeof...(fields); ++i)
                for (std::size_t j = i + 1; j < sizeof...(fields); ++j)
                    if (names[i] == names[j]) return false;
            return true;
        },
        T::jsonFields());
}

}  // namespace detail
}  // namespace quartet::engine
