// The two scrollbars of a scroll container, along the right and the bottom edge inside the border. They show
// the position and take no input of their own: a drag that starts on one drags the content.
#pragma once

#include <optional>

#include "common/public/km_object.h"
#include "core/helper/image/ImageHandler.h"
#include "core/html/document/paint_types.h"
#include "core/html/scroll/axis.h"

namespace orvane {

class H5ElementTag;
struct PaintContext;

struct H5ScrollbarPartStyle {
    WebColor color;
    float thickness = 0;  // across the bar
    float length = 0;     // along it; only buttons have one
    float radius = 0;

    ObjectPtr<ImageHandler> image;  // drawn in place of the colour
    NineSlice nine_slice;
    std::optional<Size>
        image_size;  // of one copy of an image that is not sliced; its own size when not given
};

struct H5ScrollbarStyle {
    H5ScrollbarPartStyle bar;  // behind the other parts
    H5ScrollbarPartStyle track;
    H5ScrollbarPartStyle thumb;
    H5ScrollbarPartStyle decrement;  // the button at the left or top
    H5ScrollbarPartStyle increment;
    float border_spacing = 0;  // between a button and the end of the bar
    float track_spacing = 0;   // between a button and the track
};

class H5Scrollbars {
public:
    // From the properties whose names begin with "scrollbar-".
    void read_styles(H5ElementTag& owner);

    // The thumb of an axis that does not scroll stays where it was.
    void update_thumbs(const H5ElementTag& owner, const PerAxis<ScrollPosition>& position);
    void paint(const PaintContext& context, DrawId id, H5ElementTag& owner,
               const PerAxis<ScrollPosition>& position) const;

private:
    PerAxis<H5ScrollbarStyle> styles_;
    H5ScrollbarPartStyle corner_;  // where the two bars meet
    PerAxis<Rect> thumb_rects_;    // in the owner's coordinates
};

}  // namespace orvane
