/*
 * Turns the font properties of a style into a host font, made on the first request and found by a
 * text key afterwards. get() settles the defaults, builds the key, and on a miss parses the
 * property texts into a new record that the container completes. Records live in a deque, so
 * references handed out and pointers in the map survive later additions. release_fonts() empties
 * the handles but keeps the records.
 */
#include "core/html/document/FontCache.h"

#include "common/public/Profiler.h"
#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/document/H5DocumentContainer.h"

namespace orvane {
namespace {

constexpr uint32_t kNormalFontWeight = 400;
constexpr int kLightestFontWeight = 100;

// "bolder" and "lighter" do not depend on the parent's weight.
constexpr std::pair<std::string_view, uint32_t> kNamedFontWeights[] = {
    {"bold", 700}, {"bolder", 600}, {"lighter", 300}};

constexpr std::pair<std::string_view, FontDecoration> kFontDecorations[] = {
    {"underline", kFontUnderline}, {"line-through", kFontLineThrough}, {"overline", kFontOverline}};

uint32_t read_font_weight(std::string_view text) {
    for (const auto& [name, weight] : kNamedFontWeights) {
        if (text == name) return weight;
    }
    const int number = parse_int(text);
    // There is no upper limit: "650" stays 650, while "50" falls below 100 and gives 400.
    return number < kLightestFontWeight ? kNormalFontWeight : static_cast<uint32_t>(number);
}

uint32_t read_font_decoration(std::string_view text) {
    std::vector<std::string_view> words;
    split_string(text, words, " ");
    uint32_t bits = 0;
    for (const std::string_view word : words) {
        for (const auto& [name, bit] : kFontDecorations) {
            // Bits add up, so "underline overline" sets both; an unknown word adds nothing.
            if (equals_ignore_case(word, name)) bits |= bit;
        }
    }
    return bits;
}

}  // namespace

void FontCache::release_fonts() {
    for (FontRecord& font : records_) {
        // The handle is zeroed as it is handed over, so a second call, such as the destructor's
        // after an explicit release, skips this record.
        if (font.handle) container_.delete_font(std::exchange(font.handle, 0));
    }
}

const FontRecord& FontCache::get(std::string_view family, uint32_t size, std::string_view weight,
                                 std::string_view style, std::string_view decoration) {
    OV_PROFILE_ZONE("orvane::H5Document::get_font");
    // Defaults are settled before the key is built, so an empty family, "inherit" and the
    // default's own name share one record.
    if (family.empty() || equals_ignore_case(family, "inherit")) family = container_.get_default_font_name();
    if (size == 0) size = static_cast<uint32_t>(container_.get_default_font_size());

    // Arial, 16, "bold", no style and "underline" give "Arial:16:bold::underline". The texts go in
    // unparsed, so "bold" and "700" make separate records.
    key_.assign(family).append(":").append(std::to_string(size));
    for (const std::string_view part : {weight, style, decoration}) key_.append(":").append(part);
    if (const auto known = by_key_.find(key_); known != by_key_.end()) return *known->second;

    FontRecord& font = records_.emplace_back();
    font.size = size;
    font.weight = read_font_weight(weight);
    font.decoration = read_font_decoration(decoration);
    font.italic = style == "italic";
    by_key_.emplace(key_, &font);
    // A host that fills in nothing still gives a line some height.
    font.metrics.height = 1;
    container_.create_font(family, font);
    return font;
}

}  // namespace orvane
