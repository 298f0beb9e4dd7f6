/*
 * Works out how large one tile of a background image is and where the first one starts, and writes
 * both into a BackgroundPaint whose box the caller has already set. The tile size must come before
 * the position, which is resolved against the space left over. Sizes that follow the image's
 * proportions divide by its natural sides, so the entry function turns away an image with a zero
 * side first.
 */
#include "core/html/layout/background_placement.h"

#include <cmath>

#include "common/public/number_util.h"
#include "core/helper/image/ImageHandler.h"
#include "core/html/css/H5CssImageSource.h"

namespace orvane {
namespace {

// The side that follows from the image's proportions is cut to whole pixels.
Size tile_of_width(float width, Size natural) {
    // The product is taken in double so that rounding does not disturb the cut: an image of 300 by
    // 200 at width 100 gives 66.67, and so a height of 66.
    return {width, static_cast<float>(std::trunc(double{width} * natural.height / natural.width))};
}

Size tile_of_height(float height, Size natural) {
    return {static_cast<float>(std::trunc(double{height} * natural.width / natural.height)), height};
}

Size tile_size(const H5CssBackgroundSize& size, Size natural, Size box, bool has_own_size) {
    const float width = size.width.resolve(box.width);
    const float height = size.height.resolve(box.height);
    // With no size or proportions of its own, an image takes the box's on each side left open.
    if (!has_own_size)
        return {size.width.is_keyword ? box.width : width, size.height.is_keyword ? box.height : height};
    // From here on the image has proportions. A given width settles the tile together with the
    // height, which is either given too or follows from the width.
    if (!size.width.is_keyword)
        return size.height.is_keyword ? tile_of_width(width, natural) : Size{width, height};

    const Size full_width = tile_of_width(box.width, natural);
    // Both keywords start from a tile as wide as the box. For a square image in a box of 200 by
    // 100 that tile is 200 by 200: cover keeps it, as it reaches the full height, while contain
    // falls back to 100 by 100.
    switch (size.width.keyword) {
        case H5CssBackgroundSize::kCover:
            return full_width.height >= box.height ? full_width : tile_of_height(box.height, natural);
        case H5CssBackgroundSize::kContain:
            return full_width.height <= box.height ? full_width : tile_of_height(box.height, natural);
        // The width is open here: it follows a given height, and with both sides open the image
        // keeps its natural size.
        default: return size.height.is_keyword ? natural : tile_of_height(height, natural);
    }
}

}  // namespace

void place_background_image(const H5CssBackground& background, Size natural, BackgroundPaint& paint) {
    paint.repeat = background.repeat;
    paint.attachment = background.attachment;
    // Repeat and attachment are already set at this point, while the sizes and the position stay
    // as the caller left them.
    if (natural.width == 0 || natural.height == 0) return;

    paint.image_size = natural;
    // Without an image object the natural size still counts as the image's own; only a gradient
    // address gives that up and fills the open sides from the box.
    const bool has_own_size =
        !background.image || !H5CssImageSource::is_gradient_address(background.image->get_name());
    paint.tile_size = tile_size(background.size, natural, paint.box.size(), has_own_size);
    // A percentage refers to the room that one tile leaves.
    paint.position_x =
        truncate_to<int32_t>(background.position.x.resolve(paint.box.width - paint.tile_size.width));
    paint.position_y =
        truncate_to<int32_t>(background.position.y.resolve(paint.box.height - paint.tile_size.height));
}

}  // namespace orvane
