#pragma once
// An identifier list is one string of song identifiers separated by single commas. It splits at
// every comma; entries are not trimmed, empty entries are kept ("" is one empty entry).
#include <string>
#include <string_view>
#include <vector>

namespace quartet {

/// The entries of an identifier list, in order.
std::vector<std::string> splitIdentifierList(std::string_view list);

}  // namespace quartet
