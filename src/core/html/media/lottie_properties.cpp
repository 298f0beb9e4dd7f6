/*
 * Turns a script key and value into an override on an rlottie animation. rlottie takes the
 * property as a template argument, so the table maps each key known at run time to a function
 * instantiated for one property, which converts the value's text or number first.
 */
#include "core/html/media/lottie_properties.h"

#include <rlottie.h>

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/css/WebColor.h"

namespace orvane {
namespace {

template <rlottie::Property Which>
void override_color(rlottie::Animation& animation, const std::string& key_path, const LottieValue& value) {
    const WebColor color = WebColor::from_string(value.text, WebColor(0, 0, 0));
    // Channels from 0 to 255 become fractions, so 51 gives 0.2. Alpha is not passed on; opacity
    // has keys of its own.
    animation.setValue<Which>(key_path,
                              rlottie::Color(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f));
}

template <rlottie::Property Which>
void override_number(rlottie::Animation& animation, const std::string& key_path, const LottieValue& value) {
    animation.setValue<Which>(key_path, value.number);
}

template <rlottie::Property Which, class Pair>
void override_pair(rlottie::Animation& animation, const std::string& key_path, const LottieValue& value) {
    std::vector<std::string> pieces;
    split_string_trim(value.text, ",", pieces, /*trim_pieces=*/false);
    // "10,20" gives two pieces and goes on; "10" gives one and "1,2,3" three, and both leave the
    // animation as it was.
    if (pieces.size() != 2) return;
    animation.setValue<Which>(key_path,
                              Pair(parse_float_or_percent(pieces[0]), parse_float_or_percent(pieces[1])));
}

struct LottieProperty {
    std::string_view key;
    void (*apply)(rlottie::Animation&, const std::string&, const LottieValue&);
};

// Keys are compared exactly and are all lower case, so "FillColor" finds nothing.
constexpr LottieProperty kLottieProperties[] = {
    {"fillcolor", override_color<rlottie::Property::FillColor>},
    {"strokecolor", override_color<rlottie::Property::StrokeColor>},
    {"fillopacity", override_number<rlottie::Property::FillOpacity>},
    {"strokeopacity", override_number<rlottie::Property::StrokeOpacity>},
    {"strokewidth", override_number<rlottie::Property::StrokeWidth>},
    {"trscale", override_pair<rlottie::Property::TrScale, rlottie::Size>},
    {"trrotation", override_number<rlottie::Property::TrRotation>},
    {"tropacity", override_number<rlottie::Property::TrOpacity>},
    {"tranchor", override_pair<rlottie::Property::TrAnchor, rlottie::Point>},
    {"trposition", override_pair<rlottie::Property::TrPosition, rlottie::Point>},
};

}  // namespace

void set_lottie_property(rlottie::Animation& animation, const std::string& key_path, std::string_view key,
                         const LottieValue& value) {
    for (const LottieProperty& property : kLottieProperties) {
        // No key occurs twice in the table, so at most one entry applies although the loop runs
        // on.
        if (property.key == key) property.apply(animation, key_path, value);
    }
}

}  // namespace orvane
