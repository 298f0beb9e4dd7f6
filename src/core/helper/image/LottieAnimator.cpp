/*
 * Walks the JSON once to bound its nesting before rlottie parses it, then joins the parsed
 * animation with a renderer that shares it.
 */
#include "core/helper/image/LottieAnimator.h"

#include <rlottie.h>

namespace orvane {
namespace {

constexpr int kMaxLottieNesting = 256;

// rlottie's parser recurses without a bound, and makes an animation of a file that breaks off.
bool has_sound_nesting(std::string_view json) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            in_string = !in_string;
        } else if (in_string) {
            // Skips the escaped character, so that an escaped quote does not end the string.
            if (c == '\\') ++i;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxLottieNesting) return false;
        } else if (c == '}' || c == ']') {
            // The scan ends when the first bracket is closed: {"a":[1]} counts 1, 2, 1, 0 and
            // passes, while a leading } gives -1 and fails.
            if (--depth <= 0) return depth == 0;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<LottieAnimator> LottieAnimator::parse(std::string_view json, const std::string& url) {
    if (!has_sound_nesting(json)) return nullptr;
    auto animation = rlottie::Animation::loadFromData(std::string(json), url, "", /*cachePolicy=*/true);
    return animation ? std::make_unique<LottieAnimator>(std::move(animation)) : nullptr;
}

LottieAnimator::LottieAnimator(std::unique_ptr<rlottie::Animation> animation)
    : animation_(std::move(animation)), renderer_(animation_) {}

LottieAnimator::~LottieAnimator() = default;

}  // namespace orvane
