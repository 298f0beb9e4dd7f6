/*
 * Keeps what a style pass gave recent children, so that alike siblings and cousins can take it
 * over. Open tables form a stack for each thread, and only the innermost is asked. A find or add
 * for a child notes its slot; a Cousins opened for that child then directs finds and adds for its
 * children to the cousin donors of the same slot. Each donor holds its two records until it is
 * replaced or cleared.
 */
#include "core/html/style/style_sharing.h"

#include <algorithm>

namespace orvane {
namespace {

constinit thread_local StyleDonors* t_open_donors = nullptr;

}  // namespace

// Tables must close in the reverse order of opening, as locals do, because the destructor puts
// `outer_` back on top.
StyleDonors::StyleDonors(const H5ElementTag& parent) : parent_(parent), outer_(t_open_donors) {
    t_open_donors = this;
}

StyleDonors::~StyleDonors() {
    siblings_.clear();
    for (Donors<8>& cousins : cousins_) cousins.clear();
    t_open_donors = outer_;
}

template <size_t N>
void StyleDonors::Donors<N>::clear() {
    // Records are counted by hand through SharedStyles, so both holds are given back before the
    // donor goes; resetting it alone would leave them.
    for (std::optional<Donor>& donor : slots) {
        if (!donor) continue;
        SharedStyles::release(donor->before);
        SharedStyles::release(donor->after);
        donor.reset();
    }
    next = 0;
}

StyleDonors* StyleDonors::of_parent_of(const H5ElementTag& child) {
    StyleDonors* donors = t_open_donors;
    if (!donors) return nullptr;
    const H5ElementTag* parent = child.get_parent_element();
    // `open_` is tested first, or a child without a parent would match a table with no open walk,
    // null being equal to null.
    return parent == &donors->parent_ || (donors->open_ && parent == donors->open_) ? donors : nullptr;
}

bool StyleDonors::may_take_over(StylePass pass, const H5ElementTag& element) {
    const H5Style& declared = element.get_declared_style();
    if (!may_share_styles(element)) return false;
    if (pass == StylePass::Layout) {
        return !element.is_kind(ElementKind::Image | ElementKind::Video | ElementKind::Canvas) &&
               !declared.find(atoms::kTransform);
    }
    return !declared.find(atoms::kBackgroundImage) && !declared.find(atoms::kBorderImageSource);
}

// The cheap comparisons come first. The record from before the pass is compared by address, so
// equal contents in another record don't count.
bool StyleDonors::matches(const Donor& donor, StylePass pass, const H5ElementTag& element) {
    if (donor.pass != pass || donor.before != &element.get_styles() ||
        donor.element->get_kind_mask() != element.get_kind_mask() ||
        donor.element->get_tag_name() != element.get_tag_name()) {
        return false;
    }
    if (pass == StylePass::Layout && donor.only_text_children != element.has_only_text_children())
        return false;
    // Alike elements mostly share one store; others may still hold the same declarations.
    const H5Style& declared = element.get_declared_style();
    if (donor.declarations.get() == &declared) return true;
    if (!donor.declarations) return declared.empty() && !declared.has_border();
    // Declarations are compared in order and by address: the same objects in another order are no
    // match.
    return declared.has_border() == donor.declarations->has_border() &&
           std::ranges::equal(declared.declarations(), donor.declarations->declarations(),
                              [](const auto& a, const auto& b) { return a.get() == b.get(); });
}

StyleDonors::Donors<8>* StyleDonors::cousins_for(const H5ElementTag& element) {
    return open_ && element.get_parent_element() == open_ ? &cousins_[open_slot_] : nullptr;
}

// For a sibling, `last_` is cleared first and set again only on a match, so after a miss no
// Cousins opens until add() has stored the child. A cousin leaves `last_` alone, as the walk of
// its parent is still open.
StyleDonors::Result StyleDonors::find(StylePass pass, const H5ElementTag& element) {
    if (element.get_parent_element() == &parent_) {
        last_ = nullptr;
        if (!may_take_over(pass, element)) return {};
        for (size_t slot = 0; slot < siblings_.slots.size(); ++slot) {
            const std::optional<Donor>& donor = siblings_.slots[slot];
            if (!donor || !matches(*donor, pass, element)) continue;
            last_ = &element;
            last_slot_ = slot;
            last_pass_ = pass;
            return {donor->after, &donor->font};
        }
        return {};
    }
    const Donors<8>* cousins = cousins_for(element);
    if (!cousins || !may_take_over(pass, element)) return {};
    for (const std::optional<Donor>& donor : cousins->slots) {
        // The layout pass works the font out from the parent's, which is the same; lengths in the render
        // pass's values are resolved against the font that the element already has.
        if (donor && matches(*donor, pass, element) &&
            (pass == StylePass::Layout || donor->font.size == element.get_font()->size)) {
            return {donor->after, &donor->font};
        }
    }
    return {};
}

// Every path settles the caller's hold on `before`: it is released if the element can't be a donor
// and passes to the donor otherwise.
void StyleDonors::add(StylePass pass, const H5ElementTag& element, const H5CSSStyles* before) {
    if (element.get_parent_element() == &parent_) {
        last_ = nullptr;
        if (!may_take_over(pass, element)) return SharedStyles::release(before);
        // Read before put() moves `next` on: this is the slot that put() will fill, and the
        // cousins must go by the same number.
        const size_t slot = siblings_.next;
        // The children of the sibling that held the slot came out of a parent unlike this one.
        if (open_ && open_slot_ == slot) open_ = nullptr;
        // A fifth sibling donor goes into slot 0 again, where the cousins still belong to the
        // first.
        cousins_[slot].clear();
        put(siblings_, pass, element, before);
        last_ = &element;
        last_slot_ = slot;
        last_pass_ = pass;
        return;
    }
    Donors<8>* cousins = cousins_for(element);
    if (!cousins || !may_take_over(pass, element)) return SharedStyles::release(before);
    put(*cousins, pass, element, before);
}

template <size_t N>
void StyleDonors::put(Donors<N>& donors, StylePass pass, const H5ElementTag& element,
                      const H5CSSStyles* before) {
    // The slots are filled in turn, so a full table loses its oldest donor. Finding a donor
    // doesn't make it younger.
    std::optional<Donor>& slot = donors.slots[donors.next];
    donors.next = (donors.next + 1) % donors.slots.size();
    if (slot) {
        SharedStyles::release(slot->before);
        SharedStyles::release(slot->after);
    } else {
        slot.emplace();
    }
    Donor& donor = *slot;
    const H5Style& declared = element.get_declared_style();
    donor.pass = pass;
    donor.element = ObjectPtr<H5Element>(const_cast<H5ElementTag*>(&element));
    donor.only_text_children = pass == StylePass::Layout && element.has_only_text_children();
    donor.before = before;
    donor.after = &element.get_styles();
    // This is the donor's own hold on the new record; the one on `before` came from the caller.
    SharedStyles::retain(donor.after);
    if (const FontRecord* font = element.get_font()) donor.font = *font;
    // The store of no declarations is never held.
    donor.declarations = declared.empty() && !declared.has_border()
                             ? nullptr
                             : ObjectPtr<H5Style>(const_cast<H5Style*>(&declared));
}

// Opens only for the child that the last find or add settled, in the same pass, and not inside
// another open walk. Otherwise `donors_` stays null and the destructor does nothing.
StyleDonors::Cousins::Cousins(StyleDonors* donors, const H5ElementTag& parent, StylePass pass) {
    if (!donors || donors->last_ != &parent || donors->last_pass_ != pass || donors->open_) return;
    donors->open_ = &parent;
    donors->open_slot_ = donors->last_slot_;
    donors_ = donors;
}

StyleDonors::Cousins::~Cousins() {
    if (!donors_) return;
    donors_->open_ = nullptr;
    // Another walk now needs a new find or add first. The cousin donors stay in their slot for the
    // next alike sibling.
    donors_->last_ = nullptr;
}

}  // namespace orvane
