#include "core/html/style/H5CSSStyles.h"

#include "core/helper/image/ImageHandler.h"
#include "core/html/style/H5CssStyleReader.h"

namespace orvane {
namespace {

template <typename Record>
std::unique_ptr<Record> copy_style_record(const std::unique_ptr<Record>& record) {
    return record ? std::make_unique<Record>(*record) : nullptr;
}

}  // namespace

H5CssBorder::H5CssBorder(const H5CssBorder& other)
    : EdgesOf<H5CssBorderEdge>(other), radii(other.radii), image(copy_style_record(other.image)) {}

H5CSSStyles::H5CSSStyles(H5ElementTag* owner) : owner_(owner) {}

H5CSSStyles::H5CSSStyles(const H5CSSStyles& other)
    : ComputedValues(other),
      owner_(other.owner_),
      border_(copy_style_record(other.border_)),
      background_(copy_style_record(other.background_)),
      effects_(copy_style_record(other.effects_)) {}

H5CSSStyles::~H5CSSStyles() = default;

H5CssBorder& H5CSSStyles::ensure_border() {
    if (!border_) border_ = std::make_unique<H5CssBorder>();
    return *border_;
}

H5CssBackground& H5CSSStyles::ensure_background() {
    if (!background_) background_ = std::make_unique<H5CssBackground>();
    return *background_;
}

void H5CSSStyles::set_length(H5CssLength& field, const H5CssLength& length) {
    field = owner_ ? H5CssStyleReader(*owner_).normalise(length) : length;
}

void H5CSSStyles::set_box_shadow(const H5CssBoxShadow& shadow) {
    H5CssBoxShadow stored = shadow;
    for (H5CssLength* length : {&stored.offset_x, &stored.offset_y, &stored.blur, &stored.spread}) {
        set_length(*length, *length);
    }
    set_effect<&H5CssEffects::box_shadow>(stored);
}

void H5CSSStyles::set_transform(const H5CssTransform& value) {
    if (transform == value) return;
    transform = value;
    if (owner_) owner_->invalidate_geometry();
}

}  // namespace orvane
