/*
 * Rewrites self-closed tags in one pass over the markup, without building a tree. The scan goes
 * from one `<` to the next and steps over comments, quoted values and raw text, where something
 * that looks like a tag is none. Unchanged stretches are copied in bulk between the edits.
 */
#include "self_closing_tags.h"

#include <algorithm>

#include "common/public/string_util.h"

namespace ofbs {
namespace {

// These stay as written: an HTML parser would take an added `</br>` for a second `br`.
constexpr std::string_view kVoidTags[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                          "input", "link", "meta", "param", "source", "track", "wbr"};
// Elements whose content is text, whatever it looks like.
constexpr std::string_view kRawTextTags[] = {"iframe", "noembed",  "noframes", "script",
                                             "style",  "textarea", "title",    "xmp"};

struct StartTag {
    size_t end;  // Past the '>'.
    bool self_closing;
};

// Without a match the result is the end of the text, which ends the callers' loops.
size_t skip_past(std::string_view html, size_t from, std::string_view mark) {
    const size_t found = html.find(mark, from);
    return found == html.npos ? html.size() : found + mark.size();
}

size_t skip_attribute_value(std::string_view html, size_t at) {
    while (at < html.size() && orvane::is_ascii_space(html[at])) ++at;
    if (at < html.size() && (html[at] == '"' || html[at] == '\''))
        return skip_past(html, at + 1, html.substr(at, 1));
    // Stops at the '>' so that the caller sees it. A slash belongs to an unquoted value, so `<a
    // href=x/>` is not self-closing.
    return std::min(html.find_first_of(" \t\n\f\r>", at), html.size());
}

StartTag scan_start_tag(std::string_view html, size_t at) {
    while (at < html.size()) {
        if (html[at] == '>') return {at + 1, false};
        if (html.substr(at, 2) == "/>") return {at + 2, true};
        at = html[at] == '=' ? skip_attribute_value(html, at + 1) : at + 1;
    }
    // A tag that is never closed takes up the rest of the text.
    return {html.size(), false};
}

size_t skip_raw_text(std::string_view html, size_t at, std::string_view name) {
    do {
        at = skip_past(html, at, "</");
    } while (at < html.size() && leading_tag_name(html.substr(at, name.size() + 1)) != name);
    return at;
}

}  // namespace

std::string leading_tag_name(std::string_view text) {
    std::string name(text.substr(0, text.find_first_of(" \t\n\f\r/>")));
    std::ranges::transform(name, name.begin(), orvane::to_ascii_lower);
    return name;
}

std::string close_self_closing_tags(std::string_view html) {
    std::string result;
    // Everything before this position is already in `result`.
    size_t copied = 0;
    for (size_t at = skip_past(html, 0, "<"); at < html.size(); at = skip_past(html, at, "<")) {
        if (html.substr(at, 3) == "!--") {
            // Starting at the dashes lets `<!-->` end as an empty comment.
            at = skip_past(html, at + 1, "-->");
            continue;
        }
        if (!orvane::is_ascii_alpha(html[at])) continue;

        const std::string name = leading_tag_name(html.substr(at));
        const StartTag tag = scan_start_tag(html, at + name.size());
        at = tag.end;
        if (tag.self_closing && std::ranges::count(kVoidTags, name) == 0) {
            // Drops the two characters `/>`, so `<div a="1"/>` becomes `<div a="1"></div>`. The
            // name holds no line break, so no line is added.
            result.append(html.substr(copied, at - 2 - copied)).append("></" + name + ">");
            copied = at;
        } else if (std::ranges::count(kRawTextTags, name) != 0) {
            // Not reached for `<script/>`, whose added end tag leaves no raw text to skip.
            at = skip_raw_text(html, at, name);
        }
    }
    return result.append(html.substr(copied));
}

}  // namespace ofbs
