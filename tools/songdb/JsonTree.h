#pragma once
// A parsed JSON document kept whole, for what the records cannot say: which keys an object holds,
// and the subtree under a path of keys, as the database's REST paths address it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quartet::songdb {

class JsonTree {
public:
    /// Parses the text; an error says why it is not JSON.
    static engine::Result<JsonTree> parse(std::string_view text);

    JsonTree(JsonTree&&) noexcept;
    JsonTree& operator=(JsonTree&&) noexcept;
    ~JsonTree();

    /// True when the root is an object.
    bool isObject() const;
    /// The keys of the root object in document order; empty when the root is not an object.
    std::vector<std::string> rootKeys() const;
    /// The compact JSON text under the path (object keys, or array indexes in decimal); none when absent.
    std::optional<std::string> subtree(const std::vector<std::string>& path) const;

private:
    class Document;
    explicit JsonTree(std::unique_ptr<Document> document);
    std::unique_ptr<Document> document_;
};

}  // namespace quartet::songdb
