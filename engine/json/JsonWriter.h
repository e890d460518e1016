#pragma once
// The generic writer: a record to compact JSON, every field in declaration order. Strings are
// escaped (quotes, backslash, control characters) and bytes that are not UTF-8 become U+FFFD,
// so the output is always JSON; a float is written in the shortest form that reads back equal.
#include "engine/core/Result.h"
#include "engine/json/JsonRecord.h"

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quartet::engine {

namespace detail {

void writeInt(std::string& out, int value);
void writeFloat(std::string& out, float value);
void writeString(std::string& out, std::string_view text);

template <class T>
void writeValue(std::string& out, const T& value);

template <JsonRecord T>
void writeRecord(std::string& out, const T& record) {
    static_assert(hasUniqueNames<T>(), "two fields of a JSON record share one name");
    out += '{';
    bool first = true;
    auto writeField = [&](const auto& field) {
        if (!first) out += ',';
        first = false;
        writeString(out, field.name);
        out += ':';
        writeValue(out, record.*field.member);
    };
    std::apply([&](const auto&... fields) { (writeField(fields), ...); }, T::jsonFields());
    out += '}';
}

template <class T>
void writeValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, int>) {
        writeInt(out, value);
    } else if constexpr (std::is_same_v<T, float>) {
        writeFloat(out, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::string>) {
        writeString(out, value);
    } else if constexpr (std::is_same_v<T, SharedText>) {
        writeString(out, value.str());
    } else if constexpr (isVector<T>) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            writeValue(out, value[i]);
        }
        out += ']';
    } else if constexpr (JsonRecord<T>) {
        writeRecord(out, value);
    } else {
        static_assert(unsupportedFieldType<T>,
                      "a JSON field is an int, float, bool, std::string, SharedText, record or std::vector of these");
    }
}

}  // namespace detail

/// Writes a record as compact JSON, every field in declaration order.
template <JsonRecord T>
std::string writeJson(const T& record) {
    std::string out;
    detail::writeRecord(out, record);
    return out;
}

/// Writes a record as writeJson does; a failure to allocate is an error, not an exception.
template <JsonRecord T>
Result<std::string> tryWriteJson(const T& record) {
    try {
        return writeJson(record);
    } catch (const std::bad_alloc&) {
        return Error{"not enough memory to write the document"};
    }
}

}  // namespace quartet::engine
