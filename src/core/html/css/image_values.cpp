// The scanners for url() and linear-gradient() values. A value can be a data URL of megabytes, or be
// unclosed, so each of them reads its text in linear time.
#include "core/html/css/image_values.h"

#include <algorithm>
#include <cmath>

#include "common/public/string_util.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/css/css_text.h"

namespace orvane {
namespace {

constexpr std::string_view kAnySpace = " \t\n\v\f\r";
constexpr std::string_view kSpaceOrComma = " \t\n\v\f\r,";
constexpr std::string_view kSpaceCommaOrOpening = " \t\n\v\f\r,(";
constexpr std::string_view kSpaceOrQuote = " \t\n\v\f\r\"'";

// Both give the end of the text where the standard searches give npos.
size_t skip_over(std::string_view text, size_t position, std::string_view set) {
    return std::min(text.find_first_not_of(set, position), text.size());
}

size_t skip_until(std::string_view text, size_t position, std::string_view set) {
    return std::min(text.find_first_of(set, position), text.size());
}

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

size_t skip_quote(std::string_view text, size_t position) {
    return position < text.size() && is_quote(text[position]) ? position + 1 : position;
}

struct TextRange {
    size_t begin = css_text::npos;
    size_t end = css_text::npos;
};

TextRange find_gradient_function(std::string_view value) {
    constexpr std::string_view kOpening = "linear-gradient(";
    constexpr int kMaxDepth = 3;
    for (size_t begin = value.find(kOpening); begin != value.npos; begin = value.find(kOpening, begin + 1)) {
        int depth = 1;
        for (size_t i = begin + kOpening.size(); i < value.size() && depth <= kMaxDepth; ++i) {
            if (value[i] == '(') ++depth;
            if (value[i] == ')' && --depth == 0) return {begin, i + 1};
        }
    }
    return {};
}

TextRange find_url_function(std::string_view value) {
    constexpr std::string_view kOpening = "url(";
    for (size_t begin = value.find(kOpening); begin != value.npos;) {
        const size_t address = skip_quote(value, skip_over(value, begin + kOpening.size(), kAnySpace));
        const size_t address_end = skip_until(value, address, kSpaceOrQuote);
        if (address_end > address) {
            const size_t close = skip_over(value, skip_quote(value, address_end), kAnySpace);
            if (value.substr(close).starts_with(')')) return {begin, close + 1};
            // The address may itself hold parentheses: the last one closes the function.
            const size_t inner = css_text::slice(value, address + 1, address_end).rfind(')');
            if (inner != value.npos) return {begin, address + 1 + inner + 1};
        }
        // An opening further inside this address would fail in the same way.
        begin = value.find(kOpening, std::max(begin + 1, address_end - kOpening.size()));
    }
    return {};
}

// Finds the next character of a set from positions that never go back, without reading any text twice.
class ForwardSearch {
public:
    ForwardSearch(std::string_view text, std::string_view set)
        : text_(text), set_(set), found_(skip_until(text, 0, set)) {}

    size_t from(size_t position) {
        if (found_ < position) found_ = skip_until(text_, position, set_);
        return found_;
    }

private:
    std::string_view text_;
    std::string_view set_;
    size_t found_;
};

struct StopText {
    std::string_view color;
    std::optional<std::string_view> position;
};

// Cuts the arguments of a gradient into colour stops.
class StopScanner {
public:
    explicit StopScanner(std::string_view text)
        : text_(text), word_ends_(text, kSpaceOrComma), closings_(text, ")") {}

    std::optional<StopText> next() {
        const size_t begin = skip_over(text_, position_, kSpaceOrComma);
        if (begin == text_.size()) return std::nullopt;

        const size_t function_end = end_of_function(begin);
        if (function_end != text_.npos) {
            const size_t length = skip_over(text_, function_end, kAnySpace);
            const size_t length_end =
                length > function_end ? skip_until(text_, length, kSpaceOrComma) : length;
            if (length_end > length) return take({begin, function_end}, {length, length_end});
        }

        // After a word, the position is all the text up to the next comma, even if that is only blanks.
        const size_t word_end = word_ends_.from(begin);
        if (word_end < text_.size() && text_[word_end] != ',') {
            const size_t comma = skip_until(text_, word_end, ",");
            const size_t length = std::min(skip_over(text_, word_end, kAnySpace), comma - 1);
            if (length > word_end) return take({begin, word_end}, {length, comma});
        }
        return take({begin, function_end != text_.npos ? function_end : word_end}, {});
    }

private:
    // Just past "name(arguments)", or npos.
    size_t end_of_function(size_t begin) {
        const size_t open = skip_until(text_, begin, kSpaceCommaOrOpening);
        if (open == begin || !text_.substr(open).starts_with('(')) return text_.npos;
        const size_t close = closings_.from(open);
        return close > open + 1 && close < text_.size() ? close + 1 : text_.npos;
    }

    StopText take(TextRange color, TextRange length) {
        StopText stop{css_text::slice(text_, color.begin, color.end)};
        position_ = color.end;
        if (length.begin != text_.npos) {
            stop.position = css_text::slice(text_, length.begin, length.end);
            position_ = length.end;
        }
        return stop;
    }

    std::string_view text_;
    size_t position_ = 0;
    ForwardSearch word_ends_;
    ForwardSearch closings_;
};

struct GradientDirection {
    H5CssAngle angle{kCssPi};
    Point corner;
};

// "to" and a side, or two sides of different axes for a corner.
std::optional<GradientDirection> read_gradient_side(std::string_view text) {
    struct Side {
        std::string_view name;
        Point toward;
    };
    constexpr Side kSides[] = {{"top", {0, -1}}, {"right", {1, 0}}, {"bottom", {0, 1}}, {"left", {-1, 0}}};
    const css_text::Tokens words = css_text::split_quoted(text, kAnySpace);
    if (words.size() < 2 || words.size() > 3 || words[0] != "to") return std::nullopt;
    Point toward;
    for (size_t i = 1; i < words.size(); ++i) {
        const Side* side = std::ranges::find(kSides, words[i], &Side::name);
        if (side == std::end(kSides)) return std::nullopt;
        if ((side->toward.x != 0 && toward.x != 0) || (side->toward.y != 0 && toward.y != 0))
            return std::nullopt;
        toward = toward + side->toward;
    }
    // In eighths of a turn, clockwise from up; on a square a corner lies halfway between its sides.
    const long eighths = (std::lround(std::atan2(toward.x, -toward.y) / std::atan2(1.0f, 1.0f)) + 8) % 8;
    const bool is_corner = toward.x != 0 && toward.y != 0;
    return GradientDirection{{static_cast<float>(eighths) * kCssPi / 4}, is_corner ? toward : Point{}};
}

// Removes a leading angle or direction from `arguments`; without one the gradient runs downwards.
GradientDirection take_gradient_direction(std::string_view& arguments) {
    const size_t begin = skip_over(arguments, 0, ",");
    const size_t comma = arguments.find(',', begin);
    const std::string_view first = css_text::slice(arguments, begin, comma);
    if (comma == arguments.npos) return {};
    std::optional<GradientDirection> direction = read_gradient_side(first);
    if (!direction && is_angle_text(first)) direction = GradientDirection{H5CssAngle::from_string(first)};
    if (direction) arguments.remove_prefix(comma + 1);
    return direction.value_or(GradientDirection{});
}

// The arguments of the first function of `value`: a list of layers gives those of the first layer.
std::optional<std::string_view> first_function_arguments(std::string_view value) {
    const size_t open = value.find('(');
    const size_t close = open == value.npos ? value.npos : find_matching_bracket(value, open, '(', ')');
    if (close == value.npos) return css_text::enclosed(value, '(', ')');
    return css_text::slice(value, open + 1, close);
}

}  // namespace

std::optional<ImageFunction> find_image_function(std::string_view value) {
    const TextRange gradient = find_gradient_function(value);
    const TextRange url = find_url_function(value);
    const TextRange first = gradient.begin < url.begin ? gradient : url;
    if (first.begin == value.npos) return std::nullopt;
    return ImageFunction{css_text::slice(value, first.begin, first.end),
                         value.substr(skip_over(value, first.end, kAnySpace))};
}

std::string_view H5StyleSheet::parse_css_url(std::string_view value) {
    std::string_view url = trimmed(css_text::enclosed(value, '(', ')').value_or(""), kAnySpace);
    url.remove_prefix(skip_quote(url, 0));
    if (!url.empty() && is_quote(url.back())) url.remove_suffix(1);
    return url;
}

bool H5StyleSheet::parse_linear_gradient(std::string_view value, H5CssLinearGradient& result) {
    std::optional<std::string_view> arguments = first_function_arguments(value);
    if (!arguments) return false;
    const GradientDirection direction = take_gradient_direction(*arguments);
    result.angle = direction.angle;
    result.corner = direction.corner;

    std::vector<StopText> stops;
    StopScanner scanner(*arguments);
    while (const std::optional<StopText> stop = scanner.next()) stops.push_back(*stop);

    // A stop without a position takes its place in an even spread, whatever its neighbours say.
    const float step = stops.size() > 2 ? 100.0f / static_cast<float>(stops.size() - 1) : 100.0f;
    float automatic = 0;
    result.stops.clear();
    for (const StopText& stop : stops) {
        result.stops.push_back(
            {WebColor::from_string(stop.color),
             stop.position ? H5CssLength::fromString(*stop.position) : H5CssLength::percent(automatic)});
        automatic += step;
    }
    return !stops.empty();
}

}  // namespace orvane
