/*
 * Parses JSON text once with simdjson and answers lookups from the parsed tree. parse() builds a
 * Document on the heap, and the queries start from its root without changing it. A path is
 * followed one key at a time through child(), which reads the key as a member name in an object
 * and as a position in an array. What is found is written back out as compact text.
 */
#include "tools/songdb/JsonTree.h"

#include <simdjson.h>

#include <charconv>

namespace quartet::songdb {

// The parser owns the parsed tape; elements point into it, so both live together.
class JsonTree::Document {
public:
    simdjson::dom::parser parser;
    simdjson::dom::element root;
};

namespace {

// The digits must fill the whole key: "12" gives 12, while "", "-1" and "12x" give none.
std::optional<std::size_t> indexOf(const std::string& key) {
    std::size_t index = 0;
    const char* end = key.data() + key.size();
    auto [stop, error] = std::from_chars(key.data(), end, index);
    if (key.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return index;
}

std::optional<simdjson::dom::element> child(const simdjson::dom::element& parent, const std::string& key) {
    simdjson::dom::element found;
    simdjson::dom::object object;
    simdjson::dom::array array;
    if (parent.get_object().get(object) == simdjson::SUCCESS) {
        if (object.at_key(key).get(found) != simdjson::SUCCESS) return std::nullopt;
        return found;
    }
    if (parent.get_array().get(array) == simdjson::SUCCESS) {
        const std::optional<std::size_t> index = indexOf(key);
        if (!index || array.at(*index).get(found) != simdjson::SUCCESS) return std::nullopt;
        return found;
    }
    // A string, number, boolean or null has no children, so a path that goes on below one finds
    // nothing.
    return std::nullopt;
}

}  // namespace

JsonTree::JsonTree(std::unique_ptr<Document> document) : document_(std::move(document)) {}
// The moves and the destructor are defined here because Document is incomplete in the header. A
// move passes on the pointer only, so the root element stays valid.
JsonTree::JsonTree(JsonTree&&) noexcept = default;
JsonTree& JsonTree::operator=(JsonTree&&) noexcept = default;
JsonTree::~JsonTree() = default;

engine::Result<JsonTree> JsonTree::parse(std::string_view text) {
    auto document = std::make_unique<Document>();
    const simdjson::error_code error = document->parser.parse(text.data(), text.size()).get(document->root);
    if (error != simdjson::SUCCESS) return engine::Error{std::string("not JSON: ") + simdjson::error_message(error)};
    return JsonTree(std::move(document));
}

bool JsonTree::isObject() const { return document_->root.is_object(); }

std::vector<std::string> JsonTree::rootKeys() const {
    std::vector<std::string> keys;
    simdjson::dom::object object;
    if (document_->root.get_object().get(object) != simdjson::SUCCESS) return keys;
    for (auto [key, value] : object) keys.emplace_back(key);
    return keys;
}

// An empty path gives the whole document. A stored null gives the text "null", which differs from
// none.
std::optional<std::string> JsonTree::subtree(const std::vector<std::string>& path) const {
    simdjson::dom::element at = document_->root;
    for (const std::string& key : path) {
        const std::optional<simdjson::dom::element> next = child(at, key);
        if (!next) return std::nullopt;
        at = *next;
    }
    return simdjson::minify(at);
}

}  // namespace quartet::songdb
