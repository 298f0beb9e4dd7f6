// The properties of a Lottie animation that script may override.
#pragma once

#include <string>
#include <string_view>

namespace rlottie {
class Animation;
}

namespace orvane {

// One script value, in both forms that a property may want.
struct LottieValue {
    std::string text;
    float number;
};

// An unknown key, or a pair that is not two numbers with a comma between them, changes nothing.
void set_lottie_property(rlottie::Animation& animation, const std::string& key_path, std::string_view key,
                         const LottieValue& value);

}  // namespace orvane
