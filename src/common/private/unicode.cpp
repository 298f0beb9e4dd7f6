/*
 * Classifies code points with the script engine's Unicode tables: Arabic by walking ranges copied
 * out once, casing by a direct call.
 */
#include "common/public/unicode.h"

#include <cstdint>
#include <vector>

#include "common/public/quickjs_text.h"

namespace orvane {
namespace {

// The start and the end of each range, in turn.
std::vector<uint32_t> script_ranges(const char* script) {
    CharRange ranges;
    cr_init(&ranges, nullptr, nullptr);
    std::vector<uint32_t> bounds;
    // Copied before cr_free releases the points; a failed look-up leaves `bounds` empty.
    if (unicode_script(&ranges, script, false) == 0) bounds.assign(ranges.points, ranges.points + ranges.len);
    cr_free(&ranges);
    return bounds;
}

}  // namespace

bool is_arabic(char32_t code_point) {
    // Built on the first call and kept, so a failed look-up then means false for every code point.
    static const std::vector<uint32_t> bounds = script_ranges("Arabic");
    for (size_t i = 0; i + 1 < bounds.size() && bounds[i] <= code_point; i += 2) {
        if (code_point <= bounds[i + 1]) return true;
    }
    return false;
}

bool is_cased(char32_t code_point) {
    return lre_is_cased(code_point);
}

}  // namespace orvane
