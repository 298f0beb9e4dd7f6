/*
 * Parses a keyframes rule into its name and keyframes, and merges the styles of those within a
 * range of offsets. Each block is cut out at its closing brace and split into offset and style.
 */
#include "core/html/css/H5CssKeyframes.h"

#include "common/public/string_util.h"
#include "core/html/css/css_text.h"

namespace orvane {
namespace {

// `block` is "selector { declarations", without the closing brace. A list of selectors is not split: it is
// read as one offset.
H5CssKeyframe parse_keyframe(std::string_view block, CssBaseUrl baseurl) {
    H5CssKeyframe keyframe;
    if (const size_t open = block.find('{'); open != block.npos) {
        keyframe.offset = parse_keyframe_offset(trimmed(block.substr(0, open)));
        keyframe.style.parse(block.substr(open + 1), baseurl);
    }
    return keyframe;
}

}  // namespace

H5CssKeyframes H5CssKeyframes::parse(std::string_view text, CssBaseUrl baseurl) {
    H5CssKeyframes rule;
    const size_t open = text.find('{');
    if (open == text.npos) return rule;
    rule.name = trimmed(text.substr(0, open));

    const std::string_view frames = css_text::enclosed(text, '{', '}').value_or("");
    const size_t last_open = frames.rfind('{');
    // Runs only while an opening brace lies ahead, so blanks after the last block add no empty
    // keyframe. A block without its closing brace is dropped.
    for (size_t begin = 0; last_open != frames.npos && begin <= last_open;) {
        const size_t close = frames.find('}', begin);
        if (close == frames.npos) break;
        rule.keyframes.push_back(parse_keyframe(css_text::slice(frames, begin, close), baseurl));
        begin = close + 1;
    }
    return rule;
}

// Both bounds are inclusive, so equal bounds pick out one offset. Styles combine in the order
// written, not by offset.
H5Style H5CssKeyframes::merge_range(float from, float to) const {
    H5Style merged;
    for (const H5CssKeyframe& keyframe : keyframes) {
        if (keyframe.offset.value >= from && keyframe.offset.value <= to) merged.combine(keyframe.style);
    }
    return merged;
}

}  // namespace orvane
