// The computed style that every tag element embeds. The style passes fill it from the declared style,
// transitions and animations overwrite it frame by frame, and layout, painting and hit testing read it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/public/km_object.h"
#include "core/html/css/H5CssLength.h"
#include "core/html/css/H5CssTransform.h"
#include "core/html/css/TextShadow.h"
#include "core/html/css/WebColor.h"
#include "core/html/css/background_values.h"
#include "core/html/css/css_values.h"
#include "core/html/document/paint_types.h"
#include "core/html/style/style_keywords.h"

namespace orvane {

class H5ElementTag;

using LengthEdges = EdgesOf<H5CssLength>;

// Horizontal then vertical radius of the corners top-left, top-right, bottom-right, bottom-left.
using RadiusLengths = std::array<H5CssLength, 8>;

struct H5CssBorderEdge {
    H5CssLength width;
    BorderStyle style = BorderStyle::None;
    WebColor color;

    // A border width takes no percentage: such a width counts as not given.
    static constexpr H5CssLength usable_width(const H5CssLength& width) {
        return width.is_percent() ? css_length_medium : width;
    }
};

struct H5CssBorderImage {
    ObjectPtr<ImageHandler> image;
    LengthEdges slices;
    BorderImageRepeat repeat = BorderImageRepeat::Stretch;
    BorderImageModel model = BorderImageModel::Fill;
    RectOf<H5CssLength>
        source;  // The part of the image to use; a zero width or height means the image's own.
    WebColor tint = kNoTint;

    friend bool operator==(const H5CssBorderImage&, const H5CssBorderImage&) = default;
};

struct H5CssBorder : EdgesOf<H5CssBorderEdge> {
    H5CssBorder() = default;
    // With an image record of its own.
    H5CssBorder(const H5CssBorder& other);
    H5CssBorder& operator=(const H5CssBorder&) = delete;

    RadiusLengths radii;
    // Null until the element declares a border image; then it stays.
    std::unique_ptr<H5CssBorderImage> image;
};

struct H5CssBackground {
    ObjectPtr<ImageHandler> image;
    WebColor color = web_color_zero;
    H5CssBackgroundPosition position;
    H5CssBackgroundSize size;
    BackgroundAttachment attachment = BackgroundAttachment::Scroll;
    BackgroundRepeat repeat = BackgroundRepeat::Repeat;
    BackgroundBox clip = BackgroundBox::BorderBox;
    BackgroundBox origin = BackgroundBox::PaddingBox;
};

// What few elements paint: without any, an element has no record of them.
struct H5CssEffects {
    TextShadow text_shadow;
    TextStroke text_stroke;
    H5CssBoxShadow box_shadow;

    friend bool operator==(const H5CssEffects&, const H5CssEffects&) = default;
};

// The part of a computed style that is plain data. Absolute and font-relative lengths are held as pixels;
// percentages and viewport units stay as they were declared.
struct ComputedValues {
    // ---- Written by the layout-style pass ----

    Display display = Display::Flex;
    H5CssPosition position = H5CssPosition::Relative;
    H5CssVisibility visibility = H5CssVisibility::Visible;
    Overflow overflow = Overflow::Visible;
    OverflowStyle overflow_style = OverflowStyle::Auto;
    WhiteSpace white_space = WhiteSpace::Normal;
    int16_t z_index = 0;

    FlexDirection flex_direction = FlexDirection::Column;
    FlexWrap flex_wrap = FlexWrap::Nowrap;
    Justify justify_content = Justify::FlexStart;
    Align align_items = Align::Auto;
    Align align_content = Align::Auto;
    Align align_self = Align::Auto;
    float flex_grow = 0;
    float flex_shrink = 0;
    float aspect_ratio = 0;
    H5CssLength flex_basis;

    H5CssLength width, height;
    H5CssLength min_width, min_height;
    H5CssLength max_width, max_height;
    LengthEdges offsets;  // left, top, right and bottom
    LengthEdges margin;
    LengthEdges padding;

    H5CssTransform transform;
    H5CssTransformOrigin transform_origin;

    // ---- Written by the render-style pass ----

    PointerEvents pointer_events = PointerEvents::Auto;
    RenderLayer render_layer = RenderLayer::None;
    WebColor color;
    float opacity = 1;
};

// Not-a-number gives 0.
constexpr float clamp_opacity(float opacity) {
    return opacity > 0 ? (opacity < 1 ? opacity : 1) : 0;
}

class H5CSSStyles : public ComputedValues {
public:
    // The owner embeds the record. A copy keeps the owner, and must not outlive it.
    explicit H5CSSStyles(H5ElementTag* owner);
    // A snapshot, with border and background records of its own.
    H5CSSStyles(const H5CSSStyles& other);
    H5CSSStyles& operator=(const H5CSSStyles&) = delete;
    ~H5CSSStyles();

    H5ElementTag* owner() const { return owner_; }

    // Null until the element first needs one; then it stays.
    H5CssBorder* border() const { return border_.get(); }
    H5CssBackground* background() const { return background_.get(); }
    H5CssBorder& ensure_border();
    H5CssBackground& ensure_background();

    // Null until the element first has an effect; then it stays.
    const H5CssEffects* effects() const { return effects_.get(); }
    // The element's effects, or the defaults.
    const H5CssEffects& effect_values() const { return effects_ ? *effects_ : kNoEffects; }
    const TextShadow& text_shadow() const { return effect_values().text_shadow; }
    const TextStroke& text_stroke() const { return effect_values().text_stroke; }
    const H5CssBoxShadow& box_shadow() const { return effect_values().box_shadow; }
    // The record is made by the first value that is not the default, with the defaults for the others; then
    // it stays.
    template <auto Member, typename T>
    void set_effect(const T& value) {
        if (!effects_ && value == kNoEffects.*Member) return;
        if (!effects_) effects_ = std::make_unique<H5CssEffects>(kNoEffects);
        effects_.get()->*Member = value;
    }

    // Stores `length` in `field`, which is one of this record's lengths, as pixels where the unit allows.
    // Without an owner in a live document it is stored as it is.
    void set_length(H5CssLength& field, const H5CssLength& length);
    void set_width(const H5CssLength& length) { set_length(width, length); }
    void set_height(const H5CssLength& length) { set_length(height, length); }
    // Stores the shadow's lengths as pixels, as set_length does.
    void set_box_shadow(const H5CssBoxShadow& shadow);
    // A change invalidates the owner's geometry.
    void set_transform(const H5CssTransform& value);

    // Percentages of the horizontal radii refer to `width`, those of the vertical ones to `height`.
    static CornerRadii resolve_lengths(const RadiusLengths& radii, float width, float height) {
        CornerRadii pixels;
        for (size_t i = 0; i < radii.size(); ++i) pixels[i] = radii[i].resolve(i % 2 == 0 ? width : height);
        return pixels;
    }

private:
    H5ElementTag* owner_;
    std::unique_ptr<H5CssBorder> border_;
    std::unique_ptr<H5CssBackground> background_;
    std::unique_ptr<H5CssEffects> effects_;

    // What the style passes give an element that declares none of them.
    static constexpr H5CssEffects kNoEffects{
        .box_shadow = {.offset_x = css_length_none,
                       .offset_y = css_length_none,
                       .blur = css_length_none,
                       .spread = css_length_none,
                       .color = web_color_zero},
    };
};

}  // namespace orvane
