// The computed style of a tag element. The style passes fill it from the declared style, transitions and
// animations overwrite it frame by frame, and layout, painting and hit testing read it. Elements whose
// values are the same share one record (SharedStyles).
#pragma once

#include <array>
#include <cstddef>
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
struct SharingState;

using LengthEdges = EdgesOf<H5CssLength>;

// Horizontal then vertical radius of the corners top-left, top-right, bottom-right, bottom-left.
using RadiusLengths = std::array<H5CssLength, 8>;

struct H5CssBorderEdge {
    H5CssLength width;
    BorderStyle style = BorderStyle::None;
    WebColor color;

    friend bool operator==(const H5CssBorderEdge&, const H5CssBorderEdge&) = default;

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
    // Takes the values of `other`, keeping this image record where both have one.
    void assign(const H5CssBorder& other);
    friend bool operator==(const H5CssBorder& a, const H5CssBorder& b);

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

    friend bool operator==(const H5CssBackground&, const H5CssBackground&) = default;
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
    // ---- What each pass of a frame reads of every element, and what animations write most ----
    // Together at the front with the display and the position, so that a frame that animates every element
    // reads one line of each record, or two where the record starts late in a line. The layout writers read
    // none of these.

    float opacity = 1;  // render-style pass
    H5CssTransform transform;
    H5CssVisibility visibility = H5CssVisibility::Visible;
    PointerEvents pointer_events = PointerEvents::Auto;  // render-style pass
    RenderLayer render_layer = RenderLayer::None;        // render-style pass

    // ---- Written by the layout-style pass ----

    Display display = Display::Flex;
    H5CssPosition position = H5CssPosition::Relative;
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

    H5CssTransformOrigin transform_origin;

    // ---- Written by the render-style pass ----

    WebColor color;

    friend bool operator==(const ComputedValues&, const ComputedValues&) = default;
};

// A field added among the first ones must not push the ones that a frame reads apart.
static_assert(offsetof(ComputedValues, position) + sizeof(H5CssPosition) <= 64);

// Not-a-number gives 0.
constexpr float clamp_opacity(float opacity) {
    return opacity > 0 ? (opacity < 1 ? opacity : 1) : 0;
}

class H5CSSStyles : public ComputedValues {
public:
    H5CSSStyles() = default;
    // A snapshot, with border and background records of its own.
    H5CSSStyles(const H5CSSStyles& other);
    H5CSSStyles& operator=(const H5CSSStyles&) = delete;
    ~H5CSSStyles();

    // Takes every value of `other`, and its records' presence, keeping this record's border, background and
    // effects where both have them.
    void assign(const H5CSSStyles& other);
    void assign(const H5CSSStyles& other, SharingState& state);
    // The same values, and records made for the same ones.
    friend bool operator==(const H5CSSStyles& a, const H5CSSStyles& b);

    // Null until the element first needs one; then it stays.
    const H5CssBorder* border() const { return border_.get(); }
    const H5CssBackground* background() const { return background_.get(); }
    H5CssBorder* mutable_border() { return border_.get(); }
    H5CssBackground* mutable_background() { return background_.get(); }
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
        if (!effects_) make_effects();
        effects_.get()->*Member = value;
    }

    // Stores `length` in `field`, which is one of this record's lengths, as pixels where the unit allows:
    // font-relative units are those of `element`. Outside a live document it is stored as it is.
    void set_length(H5CssLength& field, const H5CssLength& length, const H5ElementTag& element);
    // Stores the shadow's lengths as pixels, as set_length does.
    void set_box_shadow(const H5CssBoxShadow& shadow, const H5ElementTag& element);
    // True when the transform changed, which invalidates the element's geometry: the caller tells it.
    [[nodiscard]] bool set_transform(const H5CssTransform& value);

    // Percentages of the horizontal radii refer to `width`, those of the vertical ones to `height`.
    static CornerRadii resolve_lengths(const RadiusLengths& radii, float width, float height) {
        CornerRadii pixels;
        for (size_t i = 0; i < radii.size(); ++i) pixels[i] = radii[i].resolve(i % 2 == 0 ? width : height);
        return pixels;
    }

private:
    friend class SharedStyles;

    void make_effects();
    // What tells records apart cheaply, for the table of recent records.
    size_t share_key() const;

    std::unique_ptr<H5CssBorder> border_;
    std::unique_ptr<H5CssBackground> background_;
    std::unique_ptr<H5CssEffects> effects_;
    // Kept by SharedStyles: the elements that hold the record, and its place among the recent ones.
    static constexpr uint32_t kPermanent = UINT32_MAX;
    mutable uint32_t holders_ = 0;
    int32_t recent_slot_ = -1;

    // What the style passes give an element that declares none of them.
    static constexpr H5CssEffects kNoEffects{
        .box_shadow = {.offset_x = css_length_none,
                       .offset_y = css_length_none,
                       .blur = css_length_none,
                       .spread = css_length_none,
                       .color = web_color_zero},
    };
};

// The computed style that an element holds. Elements whose values are the same share one record: reading
// is free, and a write goes through write(), which first gives the element a record of its own while
// another holds the same one. A record and the elements that share it belong to one thread.
class SharedStyles {
public:
    // Starts with the initial values, in a record that no write reaches.
    SharedStyles() : record_(&initial()) {}
    SharedStyles(const SharedStyles&) = delete;
    SharedStyles& operator=(const SharedStyles&) = delete;
    ~SharedStyles() { release(record_); }

    const H5CSSStyles& get() const { return *record_; }
    H5CSSStyles& write() {
        if (record_->holders_ != 1) make_own();
        return *record_;
    }
    // Holds a recent record with the same values in place of this one, if there is one; otherwise this one
    // becomes the candidate of its kind.
    void share();
    bool is_shared() const { return record_->holders_ != 1; }

    // A pass that writes many values writes them into what begin_update() returns: this element's own
    // record, or else a copy of the thread's, so that values that come out the same cost no record. Nothing
    // else may write or share this element's style before end_update(), which keeps the values; `may_share`
    // false keeps them in a record of the element's own.
    H5CSSStyles& begin_update();
    void end_update(H5CSSStyles& written, bool may_share);

    // For a table that keeps records for a while: a hold on one, and taking one over.
    static void retain(const H5CSSStyles* record);
    static void release(const H5CSSStyles* record);
    void adopt(const H5CSSStyles* record);

private:
    void make_own();
    void hold(H5CSSStyles* record, SharingState& state);
    static void release(H5CSSStyles* record, SharingState& state);
    static H5CSSStyles& initial();

    H5CSSStyles* record_;
};

}  // namespace orvane
