// Attributes and their side effects, dynamic states, and access to the declared style.
#include <algorithm>

#include "core/html/css/H5StyleSheet.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/mutation/MutationReporting.h"

namespace orvane {

void H5ElementTag::set_attribute(Atom name, AttributeValue value) {
    std::string old_value;
    // The class has a restyle of its own, and so has the style attribute, which no selector tests.
    if (name && name != atoms::kClass && name != atoms::kStyle) note_match_input_change();
    if (name && value) {
        old_value = attributes_.set(name, std::string(*value));
        if (name.view().starts_with("on")) flags_.has_handler_attribute = true;
        apply_attribute(name, *attributes_.find(name));
    } else if (name) {
        std::optional<std::string> removed = attributes_.remove(name);
        if (!removed) return;
        old_value = std::move(*removed);
        apply_attribute(name, {});
        if (name == atoms::kId) {
            refresh_class_styles();
            restyle_later_siblings();
        }
    }
    // The element's draw records point into its id and class.
    note_paint_change();
    // Observers also hear of a value that did not change.
    report_attribute_changed(*this, name.view(), old_value);
}

// A removed attribute acts like an empty one.
void H5ElementTag::apply_attribute(Atom name, std::string_view text) {
    switch (name.id()) {
        case atoms::kId.id(): apply_id(text); break;
        case atoms::kDraggable.id(): tag_flags_.draggable = text == "true"; break;
        case atoms::kNoclip.id(): tag_flags_.no_clip = text == "true"; break;
        case atoms::kClass.id():
            note_change_for_cascade();
            // A tree that is being built, or that no document holds, is matched whole later.
            if (const H5Document* document = get_document(); document && !document->is_building_tree()) {
                ClassNames before;
                before.swap(class_list_);
                class_list_.assign(text);
                refresh_class_styles(&before);
            } else {
                class_list_.assign(text);
            }
            restyle_later_siblings();
            break;
        case atoms::kStyle.id(): {
            H5Style& inline_style = get_inline_style();
            inline_style.clear();
            inline_style.parse(text);
            reset_declared_style();
            refresh_class_styles();
            declared_style_.combine(inline_style);
            set_dirty_recursive(Dirty::Styles);
            break;
        }
        default: break;
    }
}

AttributeValue H5ElementTag::find_attribute(Atom name) const {
    if (const std::string* text = attributes_.find(name)) return *text;
    return std::nullopt;
}

std::string_view H5ElementTag::get_style_attribute() const {
    return get_attribute(atoms::kStyle);
}

namespace {

// The bit in the flags of each state that the engine sets; other names are kept in a list.
uint8_t state_bit(std::string_view name) {
    if (name == "hover") return 4;
    if (name == "active") return 2;
    if (name == "link") return 1;
    return 0;
}

}  // namespace

bool H5ElementTag::has_state(std::string_view name) const {
    if (flags_.states == 0 && !rare_) return false;
    if (const uint8_t bit = state_bit(name)) return (flags_.states & bit) != 0;
    return rare_ && std::ranges::find(rare_->states, name) != rare_->states.end();
}

bool H5ElementTag::set_state(std::string_view name, bool on) {
    if (const uint8_t bit = state_bit(name)) {
        const bool was = (flags_.states & bit) != 0;
        flags_.states = on ? flags_.states | bit : flags_.states & ~bit;
        if (was != on) note_match_input_change();
        return was != on;
    }
    if (!on) {
        if (!rare_ || std::erase(rare_->states, name) == 0) return false;
        note_match_input_change();
        return true;
    }
    if (has_state(name)) return false;
    ensure_rare().states.emplace_back(name);
    note_match_input_change();
    return true;
}

void H5ElementTag::note_match_input_change() {
    note_change_for_cascade();
    if (flags_.match_stale_below) return;
    const H5Document* document = get_document();
    // A tree that is being built is matched whole right after.
    if (document && document->is_building_tree()) return;
    flags_.match_stale = true;
    // Only a rule whose compounds above the subject test such a change makes it count for the nodes below.
    if (!document || document->style_sheet().tests_more_than_classes_above()) flags_.match_stale_below = true;
}

const H5PropertyValue* H5ElementTag::find_style_property(Atom name, bool inherit) const {
    for (const H5ElementTag* element = this;; element = element->parent_) {
        const H5PropertyValue* declaration = element->declared_style_.find(name);
        const bool climbs = declaration ? declaration->is_inherit() : inherit;
        if (!climbs || !element->parent_) return declaration;
    }
}

void H5ElementTag::set_style_property(Atom name, std::string_view value) {
    note_change_for_cascade();
    get_inline_style().add_parsed_property(name, value);
    declared_style_.add_parsed_property(name, value);
    report_style_changed();
}

void H5ElementTag::report_style_changed() {
    report_attribute_changed(*this, "style", get_style_attribute());
}

}  // namespace orvane
