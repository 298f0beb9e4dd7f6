// One CSS declaration. It never changes once made, so a rule and every element it matches share the same
// object, and with it the typed reading of its text.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "common/public/Atom.h"
#include "common/public/ClassStats.h"
#include "common/public/km_object.h"
#include "core/html/css/H5CssLength.h"
#include "core/html/css/WebColor.h"

namespace orvane {

class H5PropertyValue final : public ReferrenceObject<0> {
public:
    H5PropertyValue(Atom property, std::string_view value, bool important);

    Atom property() const { return property_; }
    const std::string& value() const { return value_; }
    bool important() const { return important_; }
    // The text is "inherit", in any letter case.
    bool is_inherit() const { return inherit_; }

    // The readers below parse the text on first use and remember the result. `keywords` must be a constant:
    // a list is recognised by its address.

    H5CssLength as_length(std::string_view keywords = {}) const;
    // Position of the text in the ';'-separated `keywords`, or `fallback`.
    int as_keyword(std::string_view keywords, int fallback) const;
    WebColor as_color(WebColor fallback = {}) const;
    // The leading decimal number; with as_number_or_percent, "50%" is 0.5.
    float as_number() const;
    float as_number_or_percent() const;
    int as_integer() const;

    // Any type with a static `from_string(text)`, such as H5CssTransformList. The reference is good until the
    // declaration is read as something else.
    template <typename T>
    const T& as() const {
        return reading<T>(nullptr, [](std::string_view text) { return T::from_string(text); });
    }

private:
    // A property is read in one way, so one remembered reading is enough. `variant` tells apart the ways
    // that give the same type.
    template <typename T, typename Parse>
    const T& reading(const void* variant, Parse parse) const {
        if (const T* known = std::any_cast<T>(&reading_); known && reading_variant_ == variant) return *known;
        reading_variant_ = variant;
        return reading_.emplace<T>(parse(std::string_view(value_)));
    }

    Atom property_;
    bool important_;
    bool inherit_;
    std::string value_;
    mutable std::any reading_;
    mutable const void* reading_variant_ = nullptr;
    [[no_unique_address]] InstanceCounter<"H5PropertyValue"> instance_counter_;
};

}  // namespace orvane
