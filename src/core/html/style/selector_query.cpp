/*
 * Cuts a query at its commas and parses each trimmed piece into a selector of its own, in the
 * order of the text.
 */
#include "core/html/style/selector_query.h"

#include "common/public/string_util.h"

namespace orvane {

std::vector<ObjectPtr<H5CssSelector>> parse_selector_query(std::string_view text) {
    std::vector<std::string_view> pieces;
    split_string(text, pieces, ",");
    if (pieces.size() == 1) pieces.front() = text;

    std::vector<ObjectPtr<H5CssSelector>> selectors;
    for (std::string_view piece : pieces) {
        piece = trimmed(piece);
        // A blank piece among others is skipped: "a, ,b" gives two selectors.
        if (piece.empty() && pieces.size() > 1) continue;
        selectors.push_back(make_object<H5CssSelector>());
        selectors.back()->parse(piece);
    }
    return selectors;
}

}  // namespace orvane
