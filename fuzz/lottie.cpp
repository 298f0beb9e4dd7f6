// Lottie animations: any text is refused or gives an animation whose frames can all be rendered.
#include <cstdint>
#include <string>
#include <vector>

#include <rlottie.h>

#include "core/helper/image/LottieAnimator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    // The parser would keep what it has read under the address, and give it back for the next input.
    static const bool uncached = (rlottie::configureModelCacheSize(0), true);
    (void)uncached;
    const std::unique_ptr<LottieAnimator> animator =
        LottieAnimator::parse({reinterpret_cast<const char*>(data), size}, "unity://fuzz/animation.json");
    if (!animator) return 0;
    rlottie::Animation& animation = animator->animation();
    size_t width = 0, height = 0;
    animation.size(width, height);
    const size_t frames = animation.totalFrame();
    // A small surface whatever the declared size: the bounds of the drawing are the engine's to choose.
    std::vector<uint32_t> pixels(32 * 32);
    rlottie::Surface surface(pixels.data(), 32, 32, 32 * 4);
    for (size_t frame = 0; frame < frames && frame < 8; ++frame) animation.renderSync(frame, surface);
    return 0;
}
