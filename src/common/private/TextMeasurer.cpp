/*
 * Caches text widths so that the host is not asked twice for the same text and font. Both ways of
 * measuring go through cached_width, which owns the lookup, the zero rule and the size limit.
 * Single characters are also written to recent_chars_, which is emptied along with the map.
 */
#include "common/public/TextMeasurer.h"

#include <cfloat>
#include <cmath>

#include "platform/utf.h"

namespace orvane {

size_t TextMeasurer::KeyTraits::operator()(KeyView key) const {
    return std::hash<std::u32string_view>()(key.text) * 31 + static_cast<size_t>(key.font);
}

template <class Measure>
float TextMeasurer::cached_width(KeyView key, Measure measure) {
    constexpr size_t kMostEntries = 2000;

    // Hosts answer 0 while a font is still loading, so a zero is asked for again.
    const auto found = widths_.find(key);
    const bool known = found != widths_.end();
    if (known && std::fabs(found->second) >= FLT_EPSILON) return found->second;

    const float width = measure();
    // The table is dropped whole before the new width goes in, so that width survives. It can
    // reach 2001 entries, since the test is "more than".
    if (!known && widths_.size() > kMostEntries) clear_width_cache();
    widths_.insert_or_assign(Key{std::u32string(key.text), key.font}, width);
    return width;
}

float TextMeasurer::measure_new_char_width(char32_t character, uint64_t font) {
    const float width = cached_width({{&character, 1}, font}, [&] { return char_width(character, font); });
    recent_chars_[recent_slot(character, font)] = {font, character, width};
    return width;
}

void TextMeasurer::clear_width_cache() {
    widths_.clear();
    recent_chars_ = {};
}

float TextMeasurer::measure_text_width(std::u32string_view text, uint64_t font, int16_t spacing,
                                       bool whole_text) {
    if (whole_text && font != 0) {
        // The cached width leaves spacing out, so one entry serves every spacing: a width of 30
        // for 3 characters with spacing 2 gives 36.
        const float width = cached_width({text, font}, [&] { return text_width(utf32_to_utf8(text), font); });
        return width + spacing * static_cast<float>(text.size());
    }
    float width = 0;
    for (const char32_t character : text) width += measure_char_width(character, font) + spacing;
    return width;
}

}  // namespace orvane
