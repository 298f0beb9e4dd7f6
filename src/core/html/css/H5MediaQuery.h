// Media queries: the conditions of @media blocks and of media attributes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/public/km_object.h"

namespace orvane {

class IStyleSheetOwner;

enum class MediaType : uint8_t {
    None,
    All,
    Screen,
    Print,
    Braille,
    Embossed,
    Handheld,
    Projection,
    Speech,
    Tty,
    Tv
};

// What queries are tested against.
struct H5MediaFeatures {
    MediaType type = MediaType::None;
    int32_t width = 0;
    int32_t height = 0;
    int32_t device_width = 0;
    int32_t device_height = 0;
    int32_t color = 0;  // bits per colour
    int32_t color_index = 0;
    int32_t monochrome = 0;
    int32_t resolution = 0;  // dots per inch
};

// One parenthesised test, such as (min-width: 600px).
struct H5MediaQueryExpression {
    enum class Bound : uint8_t { Exact, Min, Max };
    struct Feature;

    const Feature* feature = nullptr;
    Bound bound = Bound::Exact;
    bool as_bool = false;  // written without a value
    int32_t value = 0;
    int32_t value2 = 0;  // the denominator of a ratio

    bool check(const H5MediaFeatures& features) const;
};

struct H5MediaQuery {
    std::vector<H5MediaQueryExpression> expressions;
    MediaType media_type = MediaType::All;
    bool negated = false;

    // `text` is in lower case. Unknown types read as "all" and unknown features are dropped.
    static H5MediaQuery create_from_string(std::string_view text, IStyleSheetOwner* document);

    bool check(const H5MediaFeatures& features) const;
};

// Comma-separated queries, shared by the selectors of one block.
class H5MediaQueryList final : public ReferrenceObject<0> {
public:
    // Null when the text holds no query. Without a document, lengths keep their bare number.
    static ObjectPtr<H5MediaQueryList> create_from_string(std::string_view text, IStyleSheetOwner* document);

    // Evaluates the list and returns whether applies() changed.
    bool apply_media_features(const H5MediaFeatures& features);

    // The result of the last evaluation; false before the first.
    bool applies() const { return applies_; }

private:
    std::vector<H5MediaQuery> queries_;
    bool applies_ = false;
};

}  // namespace orvane
