// Reads style-sheet text. It goes by braces and semicolons alone: quotes protect neither those nor comments.
#include "core/helper/data/Uri.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/css/IStyleSheetOwner.h"
#include "core/html/css/css_text.h"

namespace orvane {
namespace {

// @media blocks nested deeper than this are skipped.
constexpr int kMaxMediaDepth = 32;

bool remove_prefix_if(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// An unclosed comment runs to the end. A '/' and a '*' that a removal brings together open a comment too.
std::string without_comments(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '*' || !result.ends_with('/')) {
            result += text[i];
            continue;
        }
        result.pop_back();
        const size_t close = text.find("*/", i + 1);
        if (close == text.npos) break;
        i = close + 1;
    }
    return result;
}

struct FontFaceTexts {
    std::string_view family;
    std::string_view url;
    std::string_view weight;
    std::string_view style;
};

// The value of "name: value", which must lie on one line.
std::optional<std::string_view> descriptor_value(std::string_view descriptor, std::string_view name) {
    descriptor.remove_prefix(std::min(descriptor.find_first_not_of(" \t\n"), descriptor.size()));
    const size_t colon = descriptor.find_first_not_of(' ', name.size());
    if (!descriptor.starts_with(name) || colon == descriptor.npos || descriptor[colon] != ':')
        return std::nullopt;
    const size_t value = descriptor.find_first_not_of(' ', colon + 1);
    if (value == descriptor.npos || descriptor.find_first_of("\n\r", value) != descriptor.npos)
        return std::nullopt;
    return descriptor.substr(value);
}

std::optional<std::string_view> quoted_family(std::string_view value) {
    value = trimmed(value, " ");
    if (value.size() < 3 || !contains("\"'", value.front()) || !contains("\"'", value.back()))
        return std::nullopt;
    return value.substr(1, value.size() - 2);
}

// The address must be quoted, and something, usually format(...), must follow the function.
std::optional<std::string_view> font_source_url(std::string_view value) {
    if (!remove_prefix_if(value, "url('") && !remove_prefix_if(value, "url(\"")) return std::nullopt;
    const size_t end = std::min(value.find("')", 1), value.find("\")", 1));
    if (end == value.npos || end + 2 == value.size()) return std::nullopt;
    return value.substr(0, end);
}

FontFaceTexts read_font_face(std::string_view body) {
    FontFaceTexts face;
    for (std::string_view descriptor : css_text::split_quoted(body, ";")) {
        if (const auto family = descriptor_value(descriptor, "font-family")) {
            face.family = quoted_family(*family).value_or(face.family);
        } else if (const auto source = descriptor_value(descriptor, "src")) {
            face.url = font_source_url(*source).value_or(face.url);
        } else if (const auto weight = descriptor_value(descriptor, "font-weight")) {
            face.weight = trimmed(*weight, " ");
        } else if (const auto style = descriptor_value(descriptor, "font-style")) {
            face.style = trimmed(*style, " ");
        }
    }
    return face;
}

// An at-rule ends at a ';' that comes before any block, or else with its block, or else with the text.
size_t at_rule_length(std::string_view text) {
    size_t last = text.find_first_of(";{");
    if (last != text.npos && text[last] == '{') last = find_matching_bracket(text, last, '{', '}');
    return last == text.npos ? text.size() : last + 1;
}

}  // namespace

class StyleSheetParser {
public:
    StyleSheetParser(H5StyleSheet& sheet, CssBaseUrl baseurl, IStyleSheetOwner* document)
        : sheet_(sheet), baseurl_(baseurl), document_(document) {}

    // `text` holds no comments.
    void parse_rules(std::string_view text, const ObjectPtr<H5MediaQueryList>& media) {
        for (size_t begin; (begin = text.find_first_not_of(kWhitespace)) != text.npos;) {
            text.remove_prefix(begin);
            if (text.front() == '@') {
                const size_t length = at_rule_length(text);
                parse_at_rule(text.substr(0, length));
                text.remove_prefix(length);
                continue;
            }
            // Plain rules do not nest: the first '}' ends one, and a stray '}' is skipped.
            const size_t close = text.find('}');
            if (close == text.npos) return;
            if (const size_t open = text.substr(0, close).find('{'); open != text.npos) {
                add_rule(text.substr(0, open), css_text::slice(text, open + 1, close), media);
            }
            text.remove_prefix(close + 1);
        }
    }

private:
    void add_rule(std::string_view selectors, std::string_view declarations,
                  const ObjectPtr<H5MediaQueryList>& media) {
        const auto style = make_object<H5Style>();
        style->parse(declarations, baseurl_);
        for (std::string_view text : css_text::split_quoted(selectors, ",")) {
            const auto selector = make_object<H5CssSelector>();
            if (!selector->parse(trimmed(text))) continue;
            selector->style = style;
            selector->media = media;
            selector->calc_specificity();
            sheet_.add_selector(selector);
        }
        if (media && document_) document_->add_media_query_list(media);
    }

    // Every other at-rule, @import included, has no effect.
    void parse_at_rule(std::string_view rule) {
        if (remove_prefix_if(rule, "@media")) {
            parse_media(rule);
        } else if (remove_prefix_if(rule, "@keyframes") || remove_prefix_if(rule, "@animationclip")) {
            H5CssKeyframes keyframes = H5CssKeyframes::parse(rule, baseurl_);
            H5CssKeyframes& stored = sheet_.keyframes_[keyframes.name];
            stored = std::move(keyframes);
        } else if (remove_prefix_if(rule, "@font-face")) {
            parse_font_face(rule);
        }
    }

    // The block's rules carry only its own list, not that of an enclosing block or of the sheet.
    void parse_media(std::string_view rule) {
        const size_t open = rule.find('{');
        if (open == rule.npos || media_depth_ == kMaxMediaDepth) return;
        const auto media = H5MediaQueryList::create_from_string(trimmed(rule.substr(0, open)), document_);
        ++media_depth_;
        parse_rules(css_text::slice(rule, open + 1, rule.rfind('}')), media);
        --media_depth_;
    }

    void parse_font_face(std::string_view rule) {
        const std::optional<std::string_view> body = css_text::enclosed(rule, '{', '}');
        if (!body || !document_) return;
        const FontFaceTexts face = read_font_face(*body);
        document_->add_font_face(face.family, Uri(baseurl_.value_or("")).resolve(face.url), face.weight,
                                 face.style);
    }

    H5StyleSheet& sheet_;
    CssBaseUrl baseurl_;
    IStyleSheetOwner* document_;
    int media_depth_ = 0;
};

void H5StyleSheet::parse_stylesheet(std::string_view text, CssBaseUrl baseurl, IStyleSheetOwner* document,
                                    const ObjectPtr<H5MediaQueryList>& media) {
    std::string stripped;
    if (contains(text, "/*")) text = stripped = without_comments(text);
    StyleSheetParser(*this, baseurl, document).parse_rules(text, media);
}

}  // namespace orvane
