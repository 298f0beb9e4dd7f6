/*
 * Loads the picture of an image element, feeds its size into layout and paints it. A source set by
 * script or by an attribute ends up in change_source, which requests the image once the document
 * has a root. When the load fires, the natural size and ratio are stored, and measuring, the size
 * getters and painting all work from them. Until then the natural size is zero and paint draws
 * nothing.
 */
#include "core/html/media/H5ElementImage.h"

#include <cmath>

#include "common/public/Profiler.h"
#include "core/html/document/H5Document.h"
#include "core/html/layout/ChildFrameScope.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/mutation/MutationReporting.h"
#include "core/html/window/H5Window.h"
#include "core/script/ClassBuilder.h"

namespace orvane {
namespace {

// Zero stands for no proportions, so a caller has to test the ratio before dividing by it.
float width_per_height(Size size) {
    return size.width > 0 && size.height > 0 ? size.width / size.height : 0;
}

// The fraction is cut off, so a length of 12.7 reads as 12. A side without a length reads as 0
// until the picture has loaded.
int side_value(const H5CssLength& length, float natural) {
    return truncate_to_int(length.has_units() ? length.value : natural);
}

}  // namespace

// For a picture of 200 by 100 the ratio is 2: a width of 50 alone gives 50 by 25, a height of 50
// alone gives 100 by 50. Without a ratio the open side becomes 0.
Size picture_display_size(const H5CSSStyles& styles, Size natural_size) {
    const H5CssLength &width = styles.width, &height = styles.height;
    const float ratio = width_per_height(natural_size);
    if (width.has_units() && height.has_units()) return {width.value, height.value};
    if (width.has_units()) return {width.value, ratio > 0 ? width.value / ratio : 0};
    if (height.has_units()) return {height.value * ratio, height.value};
    return natural_size;
}

OV_BIND_CLASS(H5ElementImage, H5ElementTag, "H5ElementImage") {
    // Width and height are written as attribute text but read as integers from the computed style
    // or the natural size, so a script need not read back what it wrote.
    members.accessor<&H5ElementImage::get_src, &H5ElementImage::set_src>("src")
        .accessor<&H5ElementImage::get_width_value,
                  [](H5ElementImage& image, std::string_view text) {
                      image.set_size_attribute(atoms::kWidth, text);
                  }>("width")
        .accessor<&H5ElementImage::get_height_value, [](H5ElementImage& image, std::string_view text) {
            image.set_size_attribute(atoms::kHeight, text);
        }>("height");
}

H5ElementImage::H5ElementImage(H5Document* document) : H5ElementTag(document) {
    add_kind(kKindBit);
    enable_measure();
    set_dirty(Dirty::RenderStyles);
}

// ---- Loading ----

void H5ElementImage::set_attribute(Atom name, AttributeValue value) {
    H5ElementTag::set_attribute(name, value);
    if (name == atoms::kSrc) change_source(std::string(get_attribute(name)));
    if (name == atoms::kWidth || name == atoms::kHeight) refresh_size();
}

// The source that was stored while the tree was being built is set once more, which now starts its
// load.
void H5ElementImage::parse_attributes() {
    set_src(get_attribute(atoms::kSrc));
    H5ElementTag::parse_attributes();
}

void H5ElementImage::set_src(std::string_view source) {
    std::string text(source);  // The view may be the attribute's own.
    store_attribute(atoms::kSrc, text);
    change_source(std::move(text));
}

void H5ElementImage::change_source(std::string source) {
    // The same source is let through while there is no resource, or the repeated call from
    // parse_attributes would never load what was only stored before.
    if (source == src_ && resource_) return;
    const std::string old_source = std::exchange(src_, std::move(source));
    // While the tree is being built, the load waits for parse_attributes.
    if (H5Document* document = get_document(); document && document->get_root()) {
        resource_ = src_.empty() ? nullptr : document->container().load_image(src_, /*notify=*/true, this);
        // Each request gets its own single report in on_image_settled.
        resource_reported_ = false;
    }
    // A load of an unchanged source, such as the one put off until parse_attributes, is neither
    // counted nor reported as a change.
    if (src_ == old_source) return;
    if (H5Window* window = get_window()) window->count_image_source_change();
    report_attribute_changed(*this, "src", old_source);
}

// Only the end of the current request counts, once: a source that was replaced says nothing, and neither
// does a picture that the element's style asked for.
void H5ElementImage::on_image_settled(uint32_t image, bool success) {
    if (!resource_ || resource_->object_id() != image || resource_reported_) return;
    // Set before the base class is told, so that a call coming back in during its work finds the
    // end already reported.
    resource_reported_ = true;
    H5ElementTag::on_image_settled(image, success);
}

// The size and ratio come first, as measuring and setup_yoga_style read them. The layout node is
// marked dirty by hand because nothing in its style shows that on_measure now answers differently.
// The base class runs last, when the getters already give the loaded size.
void H5ElementImage::fire_onload() {
    H5DocumentContainer* container = get_container();
    if (!container || !resource_ || !resource_->isValid()) return;
    natural_size_ = container->get_image_size(resource_.get());
    natural_ratio_ = width_per_height(natural_size_);
    get_layout()->mark_dirty();
    setup_yoga_style();
    H5ElementTag::fire_onload();
}

// ---- Size ----

int H5ElementImage::get_width_value() const {
    return side_value(get_styles().width, natural_size_.width);
}

int H5ElementImage::get_height_value() const {
    return side_value(get_styles().height, natural_size_.height);
}

// Each side stands alone here, unlike in get_display_size: a picture of 200 by 100 with only a
// width of 50 gives 50 by 100, not 50 by 25.
void H5ElementImage::get_box_size(Size& size) {
    size = {static_cast<float>(get_width_value()), static_cast<float>(get_height_value())};
}

void H5ElementImage::set_size_attribute(Atom name, std::string_view text) {
    store_attribute(name, text);
    refresh_size();
}

void H5ElementImage::setup_yoga_style() {
    // Here rather than at the load, because every restyle reads the ratio from the declarations again.
    if (natural_ratio_ && !(get_styles().width.has_units() && get_styles().height.has_units())) {
        // With both lengths given the ratio has nothing to decide and the declared one stays. It
        // is written before the base class sets up the node from the styles.
        mutable_styles().aspect_ratio = *natural_ratio_;
    }
    H5ElementTag::setup_yoga_style();
}

// ---- Painting ----

bool H5ElementImage::paint(PaintContext& context) {
    OV_PROFILE_ZONE("orvane::H5ElementImage::paint");
    const ImageHandler* image = get_image();
    // Leaves before the paint scope and the clip are opened, so there is nothing to undo.
    if (!image || !image->isValid() || !has_natural_size()) return false;

    const PaintElementScope scope(context.container, *this);
    parse_render_styles(false);
    // Asked once and kept, so that the push and the pop below stay paired.
    const bool clips = is_clipping();
    if (clips) context.container.push_clip_box(context.target, object_id(), clip_box_of(*this));
    paint_image(context, get_local_box(), getGlobalMatrix());
    if (clips) context.container.pop_clip(context.target);
    return true;
}

// Shared by paint and paint_inline, which differ in the box and matrix they pass. The context
// still holds only the ancestors' opacity, so the element's own is multiplied in here: 0.5 inside
// 0.5 draws at 0.25.
void H5ElementImage::paint_image(PaintContext& context, const Rect& box, const Matrix2D& matrix) {
    ImagePaint paint{.image = get_image(),
                     .destination = box,
                     .image_size = natural_size_,
                     .tint = faded(kNoTint, get_styles().opacity * context.opacity)};
    if (const H5CssBorder* border = get_styles().border()) {
        // The radii are resolved against whole pixels: a box of 100.6 by 50.2 counts as 100 by 50.
        paint.radii =
            H5CSSStyles::resolve_lengths(border->radii, std::trunc(box.width), std::trunc(box.height));
    }
    context.container.draw_image(context.target, object_id(), matrix, paint);
}

}  // namespace orvane
