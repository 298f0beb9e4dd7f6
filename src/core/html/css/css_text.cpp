/*
 * Cuts CSS text into tokens that point into the caller's buffer, which must outlive them. Most
 * splitters hand split_string their separators and the character that opens an uncut stretch;
 * split_declarations scans for itself, as it must tell url( from other parentheses. split_shadow
 * sorts the tokens of split_groups by role.
 */
#include "core/html/css/css_text.h"

#include <algorithm>

#include "common/public/string_util.h"
#include "core/html/css/WebColor.h"

namespace orvane::css_text {

Tokens split_quoted(std::string_view text, std::string_view separators) {
    Tokens tokens;
    split_string(text, tokens, separators, {}, "\"");
    return tokens;
}

Tokens split_functions(std::string_view text, std::string_view separators) {
    Tokens tokens;
    split_string(text, tokens, separators, {}, "(");
    return tokens;
}

Tokens split_declarations(std::string_view text) {
    Tokens declarations;
    size_t start = 0;
    // The next `)` or quote from the last url( on, kept so that a run of openings reads the text once.
    size_t url_stop = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            // Jumps to the closing quote, so a semicolon in between is not seen. Without a closing
            // quote the rest of the text stays one declaration.
            i = text.find('"', i + 1);
            if (i == npos) break;
        } else if (text[i] == '(' && text.substr(0, i).ends_with("url")) {
            // A quote inside is left to the quote's own rule.
            if (url_stop <= i) url_stop = text.find_first_of(")\"", i + 1);
            // With "a:url(x;y);b:c" the scan goes on after the parenthesis and yields two pieces,
            // not three.
            if (url_stop != npos && text[url_stop] == ')') i = url_stop;
        } else if (text[i] == ';') {
            // Empty pieces, as from ";;", are dropped, but blank ones are kept.
            if (i > start) declarations.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size()) declarations.push_back(text.substr(start));
    return declarations;
}

Tokens split_groups(std::string_view text) {
    Tokens tokens;
    split_string(text, tokens, " \n\t", ",", "(");
    return tokens;
}

std::optional<std::string_view> enclosed(std::string_view text, char open, char close) {
    const size_t begin = text.find(open);
    const size_t end = text.rfind(close);
    if (begin == npos || end == npos) return std::nullopt;
    return slice(text, begin + 1, end);
}

Tokens function_arguments(std::string_view text) {
    if (const size_t open = text.find('('); open != npos) text.remove_prefix(open + 1);
    return split_quoted(text.substr(0, text.rfind(')')), kListSeparators);
}

bool has_unit(std::string_view text, std::string_view unit) {
    const size_t position = text.find(unit);
    return position != npos && position + unit.size() == text.size();
}

ShadowTokens split_shadow(std::string_view text) {
    ShadowTokens shadow;
    Tokens tokens = split_groups(text);
    if (const auto inset = std::find(tokens.begin(), tokens.end(), "inset"); inset != tokens.end()) {
        shadow.inset = true;
        tokens.erase(inset);
    }
    if (const auto color = std::find_if(tokens.begin(), tokens.end(), WebColor::is_color);
        color != tokens.end()) {
        // Read before the erase, which moves later tokens into this slot.
        shadow.color = *color;
        tokens.erase(color);
    }
    // A comma counts as a token, so "1px 2px red, 3px 4px blue" leaves six and gives no lengths,
    // while "1px 2px red" is filled up to 1px 2px 0px 0px.
    if (tokens.size() >= 2 && tokens.size() <= 4) {
        tokens.resize(4, "0px");
        shadow.lengths = std::move(tokens);
    }
    return shadow;
}

}  // namespace orvane::css_text
