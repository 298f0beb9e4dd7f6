/*
 * Turns media query text into small tests on H5MediaFeatures and evaluates them. A list splits its
 * text at commas, each query splits into words and parenthesised tests, and each test points to a
 * row of a static table that names the fields to read. The document serves only while parsing, to
 * convert lengths; checks then compare integers. A list applies when at least one query holds, and
 * it remembers that result to report changes.
 */
#include "core/html/css/H5MediaQuery.h"

#include <algorithm>

#include "common/public/number_util.h"
#include "core/html/css/H5CssLength.h"
#include "core/html/css/IStyleSheetOwner.h"
#include "core/html/css/css_text.h"
#include "core/html/css/keywords.h"

namespace orvane {

// Every feature but the orientation also has a "min-" and a "max-" form.
struct H5MediaQueryExpression::Feature {
    enum Kind {
        kAmount,      // without a value, it tests for anything but 0
        kResolution,  // without a value, it is compared with 0
        kRatio,
        kOrientation,
    };

    std::string_view name;
    Kind kind;
    // Member pointers let one table row read whichever H5MediaFeatures object is passed to
    // check(). `divisor` is set for ratios and for the orientation, which compare two fields, and
    // is null for the rest.
    int32_t H5MediaFeatures::*field;
    int32_t H5MediaFeatures::*divisor = nullptr;
};

namespace {

using MediaFeature = H5MediaQueryExpression::Feature;
using MediaBound = H5MediaQueryExpression::Bound;

// The names stand in the order of MediaType's enumerators, so a new type has to go at the same
// position in both.
constexpr std::string_view kMediaTypeNames =
    "none;all;screen;print;braille;embossed;handheld;projection;speech;tty;tv";

constexpr int32_t kPortrait = 0;
constexpr int32_t kLandscape = 1;

constexpr MediaFeature kMediaFeatures[] = {
    {"width", MediaFeature::kAmount, &H5MediaFeatures::width},
    {"height", MediaFeature::kAmount, &H5MediaFeatures::height},
    {"device-width", MediaFeature::kAmount, &H5MediaFeatures::device_width},
    {"device-height", MediaFeature::kAmount, &H5MediaFeatures::device_height},
    {"color", MediaFeature::kAmount, &H5MediaFeatures::color},
    {"color-index", MediaFeature::kAmount, &H5MediaFeatures::color_index},
    {"monochrome", MediaFeature::kAmount, &H5MediaFeatures::monochrome},
    {"resolution", MediaFeature::kResolution, &H5MediaFeatures::resolution},
    {"aspect-ratio", MediaFeature::kRatio, &H5MediaFeatures::width, &H5MediaFeatures::height},
    {"device-aspect-ratio", MediaFeature::kRatio, &H5MediaFeatures::device_width,
     &H5MediaFeatures::device_height},
    {"orientation", MediaFeature::kOrientation, &H5MediaFeatures::width, &H5MediaFeatures::height},
};

// Ratios are compared in whole hundredths, so that 16/9 is also 1366 x 768.
int32_t rounded_ratio(int32_t numerator, int32_t denominator) {
    // Adding 0.5 before truncating rounds to the nearest: 16/9 gives 177.8 and 1366/768 gives
    // 177.9, and both become 178. The denominator must not be 0, which check() sees to.
    return truncate_to_int(static_cast<double>(numerator) / denominator * 100 + 0.5);
}

bool within_bound(MediaBound bound, int32_t actual, int32_t wanted) {
    if (bound == MediaBound::Exact) return actual == wanted;
    return bound == MediaBound::Min ? actual >= wanted : actual <= wanted;
}

// The expression's `feature` stays null for an unknown name.
H5MediaQueryExpression expression_named(std::string_view name) {
    H5MediaQueryExpression expression;
    if (name.starts_with("min-") || name.starts_with("max-")) {
        expression.bound = name.starts_with("min-") ? MediaBound::Min : MediaBound::Max;
        name.remove_prefix(4);
    }
    for (const MediaFeature& feature : kMediaFeatures) {
        const bool has_form =
            expression.bound == MediaBound::Exact || feature.kind != MediaFeature::kOrientation;
        if (feature.name == name && has_form) expression.feature = &feature;
    }
    return expression;
}

void read_expression_value(H5MediaQueryExpression& expression, std::string_view text,
                           IStyleSheetOwner* document) {
    constexpr double kCentimetresPerInch = 2.54;
    if (expression.feature->kind == MediaFeature::kOrientation) {
        expression.value = text == "portrait" ? kPortrait : kLandscape;
    } else if (const size_t slash = text.find('/'); slash != text.npos) {
        expression.value = parse_int(text.substr(0, slash));
        expression.value2 = parse_int(text.substr(slash + 1));
    } else {
        H5CssLength length = H5CssLength::fromString(text);
        if (document) document->convert_media_length(length);
        // Resolutions are held per inch, as in H5MediaFeatures: 40dpcm is 40 * 2.54 = 101.6, which
        // is cut to 101. Other units keep their number.
        expression.value =
            truncate_to_int(length.value * (length.unit == CssUnit::Dpcm ? kCentimetresPerInch : 1));
    }
}

// `token` begins with its opening parenthesis.
std::optional<H5MediaQueryExpression> parse_media_expression(std::string_view token,
                                                             IStyleSheetOwner* document) {
    token.remove_prefix(1);
    if (token.ends_with(')')) token.remove_suffix(1);
    const css_text::Tokens pieces = css_text::split_quoted(token, ":");
    if (pieces.empty()) return std::nullopt;

    H5MediaQueryExpression expression = expression_named(trimmed(pieces[0]));
    // Past this point `feature` is not null, which read_expression_value() and check() rely on
    // when they dereference it.
    if (!expression.feature) return std::nullopt;
    expression.as_bool = pieces.size() == 1;
    if (!expression.as_bool) read_expression_value(expression, trimmed(pieces[1]), document);
    return expression;
}

}  // namespace

bool H5MediaQueryExpression::check(const H5MediaFeatures& features) const {
    const int32_t actual = features.*feature->field;
    if (feature->kind == Feature::kOrientation) {
        // A square counts as portrait, because only a width greater than the height is landscape.
        return value == (features.*feature->divisor < actual ? kLandscape : kPortrait);
    }
    if (feature->kind == Feature::kRatio) {
        const int32_t divisor = features.*feature->divisor;
        // A zero denominator on either side fails the test before any division, so a window of
        // height 0 matches no aspect ratio.
        return divisor != 0 && value2 != 0 &&
               within_bound(bound, rounded_ratio(actual, divisor), rounded_ratio(value, value2));
    }
    if (feature->kind == Feature::kAmount && as_bool && bound == Bound::Exact) return actual != 0;
    return within_bound(bound, actual, value);
}

H5MediaQuery H5MediaQuery::create_from_string(std::string_view text, IStyleSheetOwner* document) {
    H5MediaQuery query;
    for (std::string_view token : css_text::split_functions(text, kWhitespace)) {
        if (token == "not") {
            query.negated = true;
        } else if (token.starts_with('(')) {
            if (const auto expression = parse_media_expression(token, document))
                query.expressions.push_back(*expression);
        } else if (token != "and") {
            // Later words overwrite earlier ones: in "only screen", "only" is no known type and
            // reads as All, then "screen" replaces it.
            query.media_type = parse_keyword(token, kMediaTypeNames, MediaType::All);
        }
    }
    return query;
}

bool H5MediaQuery::check(const H5MediaFeatures& features) const {
    const bool holds =
        (media_type == MediaType::All || media_type == features.type) &&
        std::all_of(expressions.begin(), expressions.end(),
                    [&](const H5MediaQueryExpression& expression) { return expression.check(features); });
    // `not` turns round the whole query, type and tests together: "not screen" gives false !=
    // true, thus true, on a printer. A query without tests depends on its type alone.
    return holds != negated;
}

ObjectPtr<H5MediaQueryList> H5MediaQueryList::create_from_string(std::string_view text,
                                                                 IStyleSheetOwner* document) {
    const css_text::Tokens pieces = css_text::split_quoted(text, ",");
    if (pieces.empty()) return nullptr;
    auto list = make_object<H5MediaQueryList>();
    for (std::string_view piece : pieces) {
        // The lower-case copy lives only for this call, which is enough because a query keeps
        // numbers and table pointers but no view of the text.
        list->queries_.push_back(H5MediaQuery::create_from_string(to_lower(piece), document));
    }
    return list;
}

bool H5MediaQueryList::apply_media_features(const H5MediaFeatures& features) {
    const bool applies = std::any_of(queries_.begin(), queries_.end(),
                                     [&](const H5MediaQuery& query) { return query.check(features); });
    // applies_ starts out false, so a first evaluation that fails reports no change and one that
    // succeeds does.
    return std::exchange(applies_, applies) != applies;
}

}  // namespace orvane
