#include "core/html/window/background_tiling.h"

#include <algorithm>
#include <cstdlib>

#include "common/public/number_util.h"

namespace orvane {
namespace {

struct AxisPlacement {
    float start;
    float length;
    float source_start;
    float source_length;
};

std::optional<AxisPlacement> place_on_axis(float box, float tile, float image, int32_t position,
                                           bool repeats) {
    const auto offset = static_cast<float>(position);
    float start = std::max(offset, 0.0f);
    float length = box - start;
    if (!(tile >= 1 && image >= 1 && length > 0)) return std::nullopt;

    // How far into a tile the first drawn pixel lies.
    auto phase = static_cast<float>(std::llabs(position) % truncate_to_int(tile));
    if (position > 0) phase = repeats ? tile - phase : 0;

    if (repeats) {
        start = 0;
        length = box;
    } else if (offset + tile <= box) {
        length = tile + std::min(offset, 0.0f);
        if (length <= 0) return std::nullopt;
    }
    return AxisPlacement{start, length, phase / tile * image, length / tile * image};
}

}  // namespace

std::optional<BackgroundPlacement> place_background_image(const BackgroundPaint& background) {
    using enum BackgroundRepeat;
    const BackgroundRepeat repeat = background.repeat;
    const auto x =
        place_on_axis(background.box.width, background.tile_size.width, background.image_size.width,
                      background.position_x, repeat == Repeat || repeat == RepeatX);
    const auto y =
        place_on_axis(background.box.height, background.tile_size.height, background.image_size.height,
                      background.position_y, repeat == Repeat || repeat == RepeatY);
    if (!x || !y) return std::nullopt;
    return BackgroundPlacement{{x->start, y->start, x->length, y->length},
                               {x->source_start, y->source_start, x->source_length, y->source_length}};
}

}  // namespace orvane
