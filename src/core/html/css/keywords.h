// Keyword lists: names separated by ';', where a keyword's number is its position in the list.
#pragma once

#include <string_view>

#include "common/public/string_util.h"

namespace orvane {

// The enumerator at the position of `text` in `list`, or `fallback`. The match is exact and case-sensitive.
template <typename Enum>
Enum parse_keyword(std::string_view text, std::string_view list, Enum fallback) {
    return static_cast<Enum>(value_index(text, list, static_cast<int>(fallback), ';'));
}

// The name at the position of `keyword` in `list`; empty when there is none.
template <typename Enum>
std::string_view keyword_name(std::string_view list, Enum keyword) {
    return value_at(static_cast<int>(keyword), list);
}

}  // namespace orvane
