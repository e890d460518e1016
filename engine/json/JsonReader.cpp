#include "engine/json/JsonReader.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace quartet::engine::detail {

// Collects the failure at the leaf, then the key path while the reader unwinds; nothing is
// built on the way down, so a successful read pays nothing for error reporting.
class JsonReadState {
public:
    // Returns false so that a reader can record the problem and report failure in one return
    // statement.
    bool fail(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }
    bool failAtKey(std::string_view key) {
        path_.push_back({key, 0, false});
        return false;
    }
    bool failAtIndex(std::size_t index) {
        path_.push_back({{}, index, true});
        return false;
    }
    // Steps were pushed from the leaf outwards, so they are read backwards: column, 3, tileData
    // becomes "tileData[3].column". With no steps the failure is at the top and is named "the
    // root".
    Error error() const {
        std::string message;
        for (auto step = path_.rbegin(); step != path_.rend(); ++step) {
            if (step->isIndex) {
                message += '[';
                message += std::to_string(step->index);
                message += ']';
            } else {
                if (!message.empty()) message += '.';
                message += step->key;
            }
        }
        if (message.empty()) message = "the root";
        return Error{message + ": " + problem_};
    }

private:
    struct PathStep {
        std::string_view key;
        std::size_t index;
        bool isIndex;
    };
    std::string problem_;
    std::vector<PathStep> path_;
};

namespace {

using simdjson::dom::element_type;

const char* describe(const simdjson::dom::element& element) {
    switch (element.type()) {
        case element_type::ARRAY: return "an array";
        case element_type::OBJECT: return "an object";
        case element_type::INT64:
        case element_type::UINT64: return "an integer";
        // A number such as 1.0 or 1e3 lands here even though its value is whole, and readInt
        // refuses it.
        case element_type::DOUBLE: return "a number with a fraction or exponent";
        case element_type::STRING: return "a string";
        case element_type::BOOL: return "a boolean";
        case element_type::NULL_VALUE: return "null";
    }
    return "an unknown value";
}

bool wrongType(const simdjson::dom::element& element, const char* expected, JsonReadState& state) {
    return state.fail(std::string("expected ") + expected + ", found " + describe(element));
}

// to_chars writes the fewest digits that read back as the same double, at most 24 characters, so
// the buffer holds any result.
std::string shortest(double number) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, number).ptr;
    return std::string(text, end);
}

// Documents up to this size (a chart, settings, a catalogue of a few hundred songs) reuse their
// thread's parser and padded copy.
constexpr std::size_t KEPT_PARSE_BYTES = std::size_t{8} << 20;

// simdjson reads from a buffer with SIMDJSON_PADDING readable bytes past the end, and its parser
// keeps buffers several times the largest document it has read. One buffer and parser per thread,
// grown as needed, save allocating and faulting in fresh ones per document; a larger document (a
// long catalogue) gets its own, freed once it is read, so they do not stay with the thread for good.
class Parsing {
public:
    explicit Parsing(std::string_view text) : kept_(text.size() <= KEPT_PARSE_BYTES) {
        if (!kept_) own_ = std::make_unique<Own>();
        char* buffer = bufferFor(text.size() + simdjson::SIMDJSON_PADDING);
        // An empty view may carry a null pointer, which memcpy must not be given even for no bytes.
        if (!text.empty()) std::memcpy(buffer, text.data(), text.size());
        std::memset(buffer + text.size(), 0, simdjson::SIMDJSON_PADDING);
        padded_ = buffer;
    }
    const char* padded() const { return padded_; }
    simdjson::dom::parser& parser() { return kept_ ? threadParser() : own_->parser; }
    /// Once parsed, the parser holds all it needs: a copy of the document's own goes at once.
    void parsed() {
        if (kept_) return;
        own_->buffer.reset();
        padded_ = nullptr;
    }

private:
    struct Own {
        std::unique_ptr<char[]> buffer;
        simdjson::dom::parser parser;
    };
    static simdjson::dom::parser& threadParser() {
        thread_local simdjson::dom::parser parser;
        return parser;
    }
    char* bufferFor(std::size_t needed) {
        if (!kept_) {
            own_->buffer = std::make_unique<char[]>(needed);
            return own_->buffer.get();
        }
        thread_local std::unique_ptr<char[]> buffer;
        thread_local std::size_t capacity = 0;
        if (needed > capacity) {
            capacity = std::max(needed, std::min(capacity * 2, KEPT_PARSE_BYTES + simdjson::SIMDJSON_PADDING));
            buffer = std::make_unique<char[]>(capacity);
        }
        return buffer.get();
    }

    bool kept_;
    std::unique_ptr<Own> own_;
    const char* padded_ = nullptr;
};

// simdjson reports a cut-off document as a broken structure; an open string or bracket at
// the end, with every closing bracket matching, tells the two apart.
bool endsEarly(std::string_view text) {
    // Holds the closing bracket still owed for each open one, innermost last: after {"a":[1 it
    // holds } then ], so the text counts as cut off.
    std::vector<char> open;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not close the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            open.push_back(c == '{' ? '}' : ']');
        } else if (c == '}' || c == ']') {
            // A wrong or surplus closing bracket, as in [1}, is a real mistake, not a missing end.
            if (open.empty() || open.back() != c) return false;
            open.pop_back();
        }
    }
    return inString || !open.empty();
}

std::string parseProblem(simdjson::error_code code, std::string_view text) {
    if (code == simdjson::EMPTY) return "not JSON: the text is empty";
    if (code == simdjson::CAPACITY) return "the text is too large to read";
    if (code == simdjson::MEMALLOC) return "not enough memory to read the text";
    // Checked first: a text cut inside a character also fails the UTF-8 check.
    if (endsEarly(text)) return "the text ends before the JSON is complete";
    switch (code) {
        case simdjson::UTF8_ERROR: return "not JSON: the text is not valid UTF-8";
        case simdjson::DEPTH_ERROR: return "not JSON: arrays and objects are nested too deeply";
        case simdjson::NUMBER_ERROR: return "not JSON: a number is malformed or out of range";
        case simdjson::STRING_ERROR: return "not JSON: a string holds a bad escape";
        case simdjson::UNESCAPED_CHARS: return "not JSON: a string holds an unescaped control character";
        case simdjson::T_ATOM_ERROR:
        case simdjson::F_ATOM_ERROR:
        case simdjson::N_ATOM_ERROR: return "not JSON: a word other than true, false or null";
        case simdjson::TAPE_ERROR:
            return "not JSON: misplaced or missing commas, colons, quotes, braces or brackets";
        default: return std::string("not JSON: ") + simdjson::error_message(code);
    }
}

using KeyWords = std::array<std::uint64_t, 2>;
constexpr std::size_t KEY_WORD_BYTES = sizeof(KeyWords);

// simdjson keeps a parsed document's strings in one buffer with SIMDJSON_PADDING bytes to
// spare past the last, so 16 bytes can be loaded from the start of any key it hands out; the
// bytes past the key's end are masked off.
[[gnu::always_inline]] inline bool sameKey(std::string_view key, const FieldReader& field) {
    if (key.size() != field.name.size()) return false;
    KeyWords words;
    std::memcpy(words.data(), key.data(), sizeof words);
    if (((words[0] & field.key.mask[0]) ^ field.key.words[0]) | ((words[1] & field.key.mask[1]) ^ field.key.words[1])) return false;
    return key.size() <= KEY_WORD_BYTES ||
           std::memcmp(key.data() + KEY_WORD_BYTES, field.name.data() + KEY_WORD_BYTES, key.size() - KEY_WORD_BYTES) == 0;
}

// Writers usually keep declaration order, so the field after the last match is tried first.
[[gnu::always_inline]] inline const FieldReader* findField(const RecordReader& reader, std::string_view key, std::size_t& next) {
    if (next < reader.count && sameKey(key, reader.fields[next])) return &reader.fields[next++];
    for (std::size_t index = 0; index < reader.count; ++index) {
        if (sameKey(key, reader.fields[index])) {
            next = index + 1;
            return &reader.fields[index];
        }
    }
    return nullptr;
}

bool readInt(const simdjson::dom::element& element, int& out, JsonReadState& state) {
    switch (element.type()) {
        case element_type::INT64: {
            std::int64_t number = element.get_int64().value_unsafe();
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                return state.fail(std::to_string(number) + " does not fit a 32-bit integer");
            out = static_cast<int>(number);
            return true;
        }
        case element_type::UINT64:
            return state.fail(std::to_string(element.get_uint64().value_unsafe()) + " does not fit a 32-bit integer");
        case element_type::NULL_VALUE: out = 0; return true;
        default: return wrongType(element, "an integer", state);
    }
}

bool readFloat(const simdjson::dom::element& element, float& out, JsonReadState& state) {
    double number;
    switch (element.type()) {
        case element_type::DOUBLE: number = element.get_double().value_unsafe(); break;
        case element_type::INT64: number = static_cast<double>(element.get_int64().value_unsafe()); break;
        case element_type::UINT64: number = static_cast<double>(element.get_uint64().value_unsafe()); break;
        case element_type::NULL_VALUE: out = 0; return true;
        default: return wrongType(element, "a number", state);
    }
    // JSON cannot hold infinity, so a number that would round to it (halfway or more past the
    // largest float) is refused rather than written back as something unreadable.
    if (std::fabs(number) >= 0x1.ffffffp127) return state.fail(shortest(number) + " does not fit a 32-bit float");
    out = static_cast<float>(number);
    return true;
}

bool readBool(const simdjson::dom::element& element, bool& out, JsonReadState& state) {
    switch (element.type()) {
        case element_type::BOOL: out = element.get_bool().value_unsafe(); return true;
        case element_type::NULL_VALUE: out = false; return true;
        default: return wrongType(element, "a boolean", state);
    }
}

bool readString(const simdjson::dom::element& element, std::string& out, JsonReadState& state) {
    switch (element.type()) {
        case element_type::STRING: out = element.get_string().value_unsafe(); return true;
        case element_type::NULL_VALUE: out.clear(); return true;
        default: return wrongType(element, "a string", state);
    }
}

bool readSharedText(const simdjson::dom::element& element, SharedText& out, JsonReadState& state) {
    std::string text;
    if (!readString(element, text, state)) return false;
    out = SharedText(std::move(text));
    return true;
}

bool readArray(const simdjson::dom::element& element, void* vector, const ArrayReader& reader, JsonReadState& state);

bool readRecord(const simdjson::dom::element& element, void* record, const RecordReader& reader, JsonReadState& state);

bool readValue(const simdjson::dom::element& element, void* at, const ValueReader& reader, JsonReadState& state) {
    switch (reader.kind) {
        case ValueKind::Int: return readInt(element, *static_cast<int*>(at), state);
        case ValueKind::Float: return readFloat(element, *static_cast<float*>(at), state);
        case ValueKind::Bool: return readBool(element, *static_cast<bool*>(at), state);
        case ValueKind::String: return readString(element, *static_cast<std::string*>(at), state);
        case ValueKind::SharedText: return readSharedText(element, *static_cast<SharedText*>(at), state);
        case ValueKind::Record: reader.record->reset(at); return readRecord(element, at, *reader.record, state);
        case ValueKind::Array: return readArray(element, at, *reader.array, state);
    }
    return false;
}

// Most fields of a chart are numbers that fit: those are read here, in the loop over a record's
// keys; anything else (null, a wrong type, a number out of range) goes the general way above.
[[gnu::always_inline]] inline bool readField(const simdjson::dom::element& element, void* at, const ValueReader& reader,
                                             JsonReadState& state) {
    if (reader.kind == ValueKind::Int) {
        std::int64_t number;
        if (element.get_int64().get(number) == simdjson::SUCCESS && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            *static_cast<int*>(at) = static_cast<int>(number);
            return true;
        }
    } else if (reader.kind == ValueKind::Float) {
        double number;
        if (element.get_double().get(number) == simdjson::SUCCESS && std::fabs(number) < 0x1.ffffffp127) {
            *static_cast<float*>(at) = static_cast<float>(number);
            return true;
        }
    }
    return readValue(element, at, reader, state);
}

// Inlined into the loop over an array too: a chart is mostly one array of small records.
[[gnu::always_inline]] inline bool readRecordInline(const simdjson::dom::element& element, void* record, const RecordReader& reader,
                                                    JsonReadState& state) {
    if (element.is_null()) return true;
    simdjson::dom::object object;
    if (element.get_object().get(object) != simdjson::SUCCESS) return wrongType(element, "an object", state);
    std::size_t next = 0;
    for (auto [key, child] : object) {
        const FieldReader* field = findField(reader, key, next);
        if (field && !readField(child, static_cast<char*>(record) + field->offset, field->value, state))
            return state.failAtKey(field->name);
    }
    return true;
}

bool readRecord(const simdjson::dom::element& element, void* record, const RecordReader& reader, JsonReadState& state) {
    return readRecordInline(element, record, reader, state);
}

[[gnu::always_inline]] inline bool readElement(const simdjson::dom::element& element, void* vector, std::size_t index, char* elements,
                                               const ArrayReader& reader, JsonReadState& state) {
    if (reader.setBool) {
        bool value = false;
        if (!readBool(element, value, state)) return false;
        reader.setBool(vector, index, value);
        return true;
    }
    // A fresh element is already empty, so a record is read without starting it over.
    void* at = elements + index * reader.elementSize;
    if (reader.element.kind == ValueKind::Record) return readRecordInline(element, at, *reader.element.record, state);
    return readValue(element, at, reader.element, state);
}

bool readArray(const simdjson::dom::element& element, void* vector, const ArrayReader& reader, JsonReadState& state) {
    if (element.is_null()) {
        reader.resize(vector, 0);
        return true;
    }
    simdjson::dom::array array;
    if (element.get_array().get(array) != simdjson::SUCCESS) return wrongType(element, "an array", state);
    std::size_t size = array.size();
    if (size == 0xFFFFFF) {  // the count is saturated there; count by walking
        size = 0;
        for ([[maybe_unused]] auto item : array) ++size;
    }
    char* elements = static_cast<char*>(reader.resize(vector, size));
    std::size_t index = 0;
    for (auto item : array) {
        if (!readElement(item, vector, index, elements, reader, state)) return state.failAtIndex(index);
        ++index;
    }
    return true;
}

}  // namespace

namespace {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// UTF-16 shows by its byte-order mark, or without one by a zero byte beside the first character.
const char* utf16Order(std::string_view text) {
    if (text.size() < 2) return nullptr;
    const auto first = static_cast<unsigned char>(text[0]), second = static_cast<unsigned char>(text[1]);
    if ((first == 0xFE && second == 0xFF) || (first == 0 && second != 0)) return "big-endian";
    // An opening { is 7B 00 in little-endian order and 00 7B in big-endian order; JSON in UTF-8
    // has no zero byte in either place.
    if ((first == 0xFF && second == 0xFE) || (first != 0 && second == 0)) return "little-endian";
    return nullptr;
}

// The text without a byte-order mark; an error for a text in UTF-16.
Result<std::string_view> utf8Text(std::string_view text) {
    if (text.starts_with(UTF8_BYTE_ORDER_MARK)) text.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
    if (const char* order = utf16Order(text))
        return Error{std::string("not JSON: the text is UTF-16 (") + order + "); it must be saved as UTF-8"};
    return text;
}

// The text's root object, parsed; the element lives as long as the parsing.
Result<simdjson::dom::element> parseObject(std::string_view text, Parsing& parsing) {
    simdjson::dom::element root;
    simdjson::error_code code = parsing.parser().parse(parsing.padded(), text.size(), false).get(root);
    parsing.parsed();
    if (code != simdjson::SUCCESS) return Error{parseProblem(code, text)};
    if (root.type() != element_type::OBJECT) {
        JsonReadState state;
        wrongType(root, "an object", state);
        return state.error();
    }
    return root;
}

Result<void> parseRoot(std::string_view text, void* record, const RecordReader& reader) {
    const Result<std::string_view> utf8 = utf8Text(text);
    if (!utf8) return utf8.error();
    Parsing parsing(*utf8);
    const Result<simdjson::dom::element> root = parseObject(*utf8, parsing);
    if (!root) return root.error();
    JsonReadState state;
    if (!readRecord(*root, record, reader, state)) return state.error();
    return {};
}

Result<std::vector<std::string>> parseKeys(std::string_view text) {
    const Result<std::string_view> utf8 = utf8Text(text);
    if (!utf8) return utf8.error();
    Parsing parsing(*utf8);
    const Result<simdjson::dom::element> root = parseObject(*utf8, parsing);
    if (!root) return root.error();
    simdjson::dom::object object;
    if (root->get_object().get(object) != simdjson::SUCCESS) return Error{"the root: expected an object"};
    std::vector<std::string> keys;
    for (auto [key, value] : object)
        if (!value.is_null()) keys.emplace_back(key);
    return keys;
}

}  // namespace

KeyPattern keyPattern(std::string_view name) {
    char bytes[KEY_WORD_BYTES] = {};
    char mask[KEY_WORD_BYTES] = {};
    const std::size_t size = std::min(name.size(), KEY_WORD_BYTES);
    std::memcpy(bytes, name.data(), size);
    std::memset(mask, 0xFF, size);
    KeyPattern pattern;
    std::memcpy(pattern.words.data(), bytes, sizeof bytes);
    std::memcpy(pattern.mask.data(), mask, sizeof mask);
    return pattern;
}

// Turns a std::bad_alloc thrown during the read into an Error, so callers learn of it as of any
// other failure. The size given is the whole text's, byte-order mark included.
Result<void> readRoot(std::string_view text, void* record, const RecordReader& reader) {
    try {
        return parseRoot(text, record, reader);
    } catch (const std::bad_alloc&) {
        return Error{"not enough memory to read the text (" + std::to_string(text.size()) + " bytes)"};
    }
}

}  // namespace quartet::engine::detail

namespace quartet::engine {

Result<std::vector<std::string>> readKeys(std::string_view text) {
    try {
        return detail::parseKeys(text);
    } catch (const std::bad_alloc&) {
        return Error{"not enough memory to read the text (" + std::to_string(text.size()) + " bytes)"};
    }
}

}  // namespace quartet::engine
