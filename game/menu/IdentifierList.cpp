/*
 * Cuts a string into entries at its commas, in one pass from left to right.
 */
#include "game/menu/IdentifierList.h"

namespace quartet {

std::vector<std::string> splitIdentifierList(std::string_view list) {
    std::vector<std::string> entries;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = list.find(',', begin);
        // "a,,b" gives "a", "" and "b". After a trailing comma begin equals the length, where
        // substr still yields an empty entry.
        entries.emplace_back(list.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
        if (comma == std::string_view::npos) return entries;
        begin = comma + 1;
    }
}

}  // namespace quartet
