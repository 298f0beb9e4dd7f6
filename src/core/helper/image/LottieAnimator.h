// A parsed Lottie animation. Its image never gets a texture: each element renders frames of its own.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/helper/image/ImageHandler.h"
#include "core/helper/image/LottieRenderer.h"

namespace rlottie {
class Animation;
}

namespace orvane {

class LottieAnimator final : public ImageAnimator {
public:
    static bool is_lottie_url(std::string_view url) {
        return url.ends_with(".json") || url.ends_with(".lottie");
    }
    // Null when the text is no animation. rlottie keeps what it has parsed under `url`. Any thread.
    static std::unique_ptr<LottieAnimator> parse(std::string_view json, const std::string& url);

    explicit LottieAnimator(std::unique_ptr<rlottie::Animation> animation);
    ~LottieAnimator() override;

    // Its size, frames and duration may be read at any time; the renderer alone renders and changes it.
    rlottie::Animation& animation() const { return *animation_; }
    LottieRenderer& renderer() { return renderer_; }

private:
    std::shared_ptr<rlottie::Animation> animation_;
    LottieRenderer renderer_;
};

}  // namespace orvane
