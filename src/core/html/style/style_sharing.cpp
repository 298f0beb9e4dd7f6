#include "core/html/style/style_sharing.h"

#include <algorithm>

namespace orvane {
namespace {

constinit thread_local StyleDonors* t_open_donors = nullptr;

}  // namespace

StyleDonors::StyleDonors(const H5ElementTag& parent) : parent_(parent), outer_(t_open_donors) {
    t_open_donors = this;
}

StyleDonors::~StyleDonors() {
    for (const std::optional<Donor>& donor : donors_) {
        if (!donor) continue;
        SharedStyles::release(donor->before);
        SharedStyles::release(donor->after);
    }
    t_open_donors = outer_;
}

StyleDonors* StyleDonors::of_parent_of(const H5ElementTag& child) {
    StyleDonors* donors = t_open_donors;
    return donors && child.get_parent_element() == &donors->parent_ ? donors : nullptr;
}

bool StyleDonors::may_take_over(StylePass pass, const H5ElementTag& element) {
    const H5Style& declared = element.get_declared_style();
    if (declared.declarations().size() > kMaxDeclarations || !may_share_styles(element)) return false;
    if (pass == StylePass::Layout) {
        return !element.is_kind(ElementKind::Image | ElementKind::Video | ElementKind::Canvas) &&
               !declared.find(atoms::kTransform);
    }
    return !declared.find(atoms::kBackgroundImage) && !declared.find(atoms::kBorderImageSource);
}

bool StyleDonors::matches(const Donor& donor, StylePass pass, const H5ElementTag& element) const {
    const auto& declarations = element.get_declared_style().declarations();
    if (donor.pass != pass || donor.before != &element.get_styles() ||
        donor.element->get_kind_mask() != element.get_kind_mask() || donor.count != declarations.size() ||
        donor.element->get_tag_name() != element.get_tag_name()) {
        return false;
    }
    if (pass == StylePass::Layout && donor.only_text_children != element.has_only_text_children())
        return false;
    return std::equal(declarations.begin(), declarations.end(), donor.declarations.begin(),
                      [](const auto& a, const auto& b) { return a.get() == b.get(); });
}

StyleDonors::Result StyleDonors::find(StylePass pass, const H5ElementTag& element) const {
    if (!may_take_over(pass, element)) return {};
    for (const std::optional<Donor>& donor : donors_) {
        if (donor && matches(*donor, pass, element)) return {donor->after, &donor->font};
    }
    return {};
}

void StyleDonors::add(StylePass pass, const H5ElementTag& element, const H5CSSStyles* before) {
    if (!may_take_over(pass, element)) return SharedStyles::release(before);
    std::optional<Donor>& slot = donors_[next_];
    next_ = (next_ + 1) % donors_.size();
    if (slot) {
        SharedStyles::release(slot->before);
        SharedStyles::release(slot->after);
    } else {
        slot.emplace();
    }
    Donor& donor = *slot;
    const auto& declarations = element.get_declared_style().declarations();
    donor.pass = pass;
    donor.element = ObjectPtr<H5Element>(const_cast<H5ElementTag*>(&element));
    donor.only_text_children = pass == StylePass::Layout && element.has_only_text_children();
    donor.before = before;
    donor.after = &element.get_styles();
    SharedStyles::retain(donor.after);
    if (const FontRecord* font = element.get_font()) donor.font = *font;
    donor.count = static_cast<uint8_t>(declarations.size());
    std::ranges::copy(declarations, donor.declarations.begin());
    std::fill(donor.declarations.begin() + donor.count, donor.declarations.end(), nullptr);
}

}  // namespace orvane
