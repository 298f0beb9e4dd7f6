/*
 * Splits, trims, joins, searches, formats and decodes byte strings. The list functions walk a text
 * with take_keyword, the quote-aware splits share split_protected, and string_replace_all is a
 * split followed by a join. Case and splitting work on single bytes. Results of type string_view
 * point into the caller's text, which must outlive them.
 */
#include "common/public/string_util.h"

#include <algorithm>
#include <array>

#include "common/public/Profiler.h"
#include "platform/c_locale.h"
#include "platform/utf.h"

namespace orvane {
namespace {

constexpr size_t kNoPosition = std::string_view::npos;

// Removes the first keyword, with its separator, from a list.
std::string_view take_keyword(std::string_view& list, char separator) {
    const std::string_view keyword = list.substr(0, list.find(separator));
    // The last keyword has no separator behind it, hence the cap. "a,b" gives "a" and leaves "b";
    // "a," leaves nothing, so list walks see no empty keyword at the end.
    list.remove_prefix(std::min(keyword.size() + 1, list.size()));
    return keyword;
}

// The position of the character that ends the stretch which the quote or bracket at `position` opens.
size_t end_of_protected_stretch(std::string_view text, size_t position) {
    switch (text[position]) {
        case '(': return find_matching_bracket(text, position, '(', ')');
        case '[': return find_matching_bracket(text, position, '[', ']');
        case '{': return find_matching_bracket(text, position, '{', '}');
        // Any other quote character ends at its next occurrence; a backslash in front of it does
        // not count.
        default: return text.find(text[position], position + 1);
    }
}

// What a character does in a split. A quote outranks a kept character, which outranks a separator.
enum class SplitRole : uint8_t { Plain, Separator, Kept, Quote };

template <class Piece>
void split_protected(std::string_view text, std::vector<Piece>& pieces, std::string_view separators,
                     std::string_view kept, std::string_view quotes) {
    // With nothing to split at, no piece is added, not even the whole text.
    if (separators.empty() && kept.empty()) return;
    std::array<SplitRole, 256> roles{};
    const auto assign = [&roles](std::string_view set, SplitRole role) {
        for (const char c : set) roles[static_cast<unsigned char>(c)] = role;
    };
    // Later calls overwrite earlier ones, so this order is what sets the rank of the roles.
    assign(separators, SplitRole::Separator);
    assign(kept, SplitRole::Kept);
    assign(quotes, SplitRole::Quote);

    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const SplitRole role = roles[static_cast<unsigned char>(text[i])];
        if (role == SplitRole::Quote) {
            // Moves to the closing character, and the loop then steps past it. With "(" among the
            // quotes, "a,(b,c),d" gives "a", "(b,c)" and "d".
            i = end_of_protected_stretch(text, i);
            // An unclosed stretch runs to the end, and everything from start on becomes the last
            // piece.
            if (i == kNoPosition) break;
            continue;
        }
        if (role == SplitRole::Plain) continue;
        // Empty pieces are dropped: "a,,b" gives two. With + as a kept character, "a+b" gives "a",
        // "+" and "b".
        if (i > start) pieces.emplace_back(text.substr(start, i - start));
        if (role == SplitRole::Kept) pieces.emplace_back(text.substr(i, 1));
        start = i + 1;
    }
    if (start < text.size()) pieces.emplace_back(text.substr(start));
}

}  // namespace

void lcase(std::string& text) {
    for (char& c : text) c = to_ascii_lower(c);
}

std::string to_lower(std::string_view text) {
    std::string result(text);
    lcase(result);
    return result;
}

std::string to_upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = to_ascii_upper(c);
    return result;
}

void trim(std::string& text, std::string_view set) {
    // If the text holds nothing but characters of the set, npos + 1 wraps to 0 and everything is
    // erased here, which leaves the next line an empty text.
    text.erase(text.find_last_not_of(set) + 1);
    text.erase(0, text.find_first_not_of(set));
}

std::string_view trimmed(std::string_view text, std::string_view set) {
    const size_t first = text.find_first_not_of(set);
    // A text with nothing to keep gives an empty view that still points at its start.
    return first == kNoPosition ? text.substr(0, 0)
                                : text.substr(first, text.find_last_not_of(set) - first + 1);
}

// Keywords must match exactly, blanks included, and the first of several equal ones wins. An empty
// value is never looked up.
int value_index(std::string_view value, std::string_view list, int fallback, char separator) {
    OV_PROFILE_ZONE("orvane::value_index");
    if (value.empty() || separator == '\0') return fallback;
    for (int index = 0; !list.empty(); ++index) {
        if (take_keyword(list, separator) == value) return index;
    }
    return fallback;
}

bool value_in_list(std::string_view value, std::string_view list, char separator) {
    return value_index(value, list, -1, separator) >= 0;
}

std::string_view value_at(int index, std::string_view list, char separator) {
    if (index < 0) return {};
    // An index past the end uses the list up, and the last call then returns an empty view.
    for (; index > 0 && !list.empty(); --index) take_keyword(list, separator);
    return take_keyword(list, separator);
}

// Position should be that of the opening bracket. In "(a(b)c)" from 0 the depth goes 1, 2, 1, 0
// and the result is 6. Brackets inside quotes count as well.
size_t find_matching_bracket(std::string_view text, size_t position, char open, char close) {
    ptrdiff_t depth = 0;
    for (; position < text.size(); ++position) {
        if (text[position] == open) {
            ++depth;
        } else if (text[position] == close && --depth == 0) {
            return position;
        }
    }
    return kNoPosition;
}

void split_string(std::string_view text, std::vector<std::string>& pieces, std::string_view separators,
                  std::string_view kept, std::string_view quotes) {
    split_protected(text, pieces, separators, kept, quotes);
}

void split_string(std::string_view text, std::vector<std::string_view>& pieces, std::string_view separators,
                  std::string_view kept, std::string_view quotes) {
    split_protected(text, pieces, separators, kept, quotes);
}

void split_string_trim(std::string_view text, std::string_view delimiters, std::vector<std::string>& pieces,
                       bool trim_pieces) {
    // The "<=" lets a delimiter at the end yield one more empty piece: "a,b," gives "a", "b" and
    // "". An empty text gives one empty piece.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find_first_of(delimiters, start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        pieces.emplace_back(trim_pieces ? trimmed(piece) : piece);
        start = end + 1;
    }
}

void split_string_to(std::string_view text, std::vector<std::string>& pieces, std::string_view separator,
                     bool drop_trailing_empty) {
    // The separator is matched as a whole. An empty one would be found at 0 forever, so it leaves
    // the text in one piece.
    for (size_t end; !separator.empty() && (end = text.find(separator)) != kNoPosition;) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    if (!text.empty() || !drop_trailing_empty) pieces.emplace_back(text);
}

std::vector<std::string> split_string(std::string_view text, std::string_view separator,
                                      bool drop_trailing_empty) {
    std::vector<std::string> pieces;
    split_string_to(text, pieces, separator, drop_trailing_empty);
    return pieces;
}

std::string join_string(const std::vector<std::string>& items, std::string_view separator) {
    std::string result;
    for (const std::string& item : items) {
        // Compares addresses, not contents, so only the first item goes without a separator, even
        // when items are equal or empty.
        if (&item != items.data()) result += separator;
        result += item;
    }
    return result;
}

std::string string_replace_all(std::string_view text, std::string_view from, std::string_view to) {
    // The empty last piece must be kept, or a match at the end would be lost: replacing "." by "-"
    // in "a.b." gives "a-b-". Inserted text is not searched again.
    return join_string(split_string(text, from, false), to);
}

std::string string_format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = string_vformat(format, arguments);
    va_end(arguments);
    return text;
}

std::string string_vformat(const char* format, va_list arguments) {
    char buffer[256];
    va_list first_pass;
    // The first pass uses up its argument list, so it gets a copy and the original is left for a
    // second pass.
    va_copy(first_pass, arguments);
    const int result = vformat_c_locale(buffer, sizeof(buffer), format, first_pass);
    va_end(first_pass);
    if (result <= 0) return {};

    const auto length = static_cast<size_t>(result);
    // The terminator needs a byte too, so 255 is the longest result that fits; a longer one is
    // formatted again at its exact length.
    if (length < sizeof(buffer)) return std::string(buffer, length);
    std::string text(length, '\0');
    return vformat_c_locale(text.data(), length + 1, format, arguments) == result ? text : std::string();
}

// Returns text itself when there is nothing to replace, otherwise a pointer into storage, so the
// caller has to keep both alive while using the result.
const char* replace_lone_surrogates(const char* text, std::string& storage) {
    const auto is_surrogate = [](std::string_view rest) {
        const auto byte = [&](size_t index) { return static_cast<uint8_t>(rest[index]); };
        // Surrogates U+D800 to U+DFFF encode as ED A0 80 to ED BF BF. A second byte below A0
        // belongs to a valid character, such as U+D7FF.
        return rest.size() >= 3 && byte(0) == 0xED && byte(1) >= 0xA0 && byte(2) >= 0x80 && byte(2) <= 0xBF;
    };
    const std::string_view view(text);
    size_t at = view.find('\xED');
    while (at != view.npos && !is_surrogate(view.substr(at))) at = view.find('\xED', at + 1);
    if (at == view.npos) return text;

    // U+FFFD takes as many bytes as what it replaces.
    storage = view;
    for (; at != view.npos; at = storage.find('\xED', at + 1)) {
        if (is_surrogate(std::string_view(storage).substr(at))) storage.replace(at, 3, "\xEF\xBF\xBD");
    }
    return storage.c_str();
}

// Turns "\41 b" into "Ab": up to six hex digits form the code point, and one space after them is
// dropped as the end mark. A backslash without a hex digit behind it stays, and an escape for 0
// yields nothing.
std::string decode_css_escapes(std::string_view text) {
    constexpr size_t kLongestEscape = 6;
    const auto digit_at = [text](size_t i) { return i < text.size() ? hex_digit_value(text[i]) : -1; };

    std::string result;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '\\' || digit_at(i + 1) < 0) {
            result += text[i++];
            continue;
        }
        char32_t code_point = 0;
        // ++i passes the backslash before the limit is worked out, so "\0000411" takes six digits
        // and gives "A1".
        for (const size_t end = ++i + kLongestEscape; i < end && digit_at(i) >= 0; ++i) {
            code_point = code_point * 16 + static_cast<char32_t>(digit_at(i));
        }
        if (i < text.size() && text[i] == ' ') ++i;
        if (code_point != 0) append_utf8(result, code_point);
    }
    return result;
}

}  // namespace orvane
