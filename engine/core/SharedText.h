#pragma once
// An immutable text that its copies share. A catalogue's chart texts travel through several
// lists (the catalogue read, each language's songs, the listed songs and the charts by listing
// index); a copy of one costs a pointer, not the text.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace quartet::engine {

class SharedText {
public:
    /// The empty text.
    SharedText() = default;
    /// Takes the text; copies of this share it.
    SharedText(std::string text) : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    /// A copy of the characters.
    SharedText(const char* text) : SharedText(std::string(text)) {}

    /// The text.
    const std::string& str() const { return text_ ? *text_ : empty_(); }
    /// The text, wherever a string is read.
    operator const std::string&() const { return str(); }
    /// The text, wherever a view of one is read.
    operator std::string_view() const { return str(); }
    /// True for the empty text.
    bool empty() const { return str().empty(); }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

private:
    static const std::string& empty_() {
        static const std::string none;
        return none;
    }

    std::shared_ptr<const std::string> text_;
};

}  // namespace quartet::engine
