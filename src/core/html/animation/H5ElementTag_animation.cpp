// How a tag element starts its animations and transitions, and its step of the frame that advances them.
#include "common/public/Profiler.h"
#include "core/html/animation/AnimationComponent.h"
#include "core/html/document/H5Document.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/style/H5CssStyleReader.h"

namespace orvane {
namespace {

// Lengths blend by their numbers alone, so sizes and offsets are brought to one unit first.
void resolve_percent_against_parent(const H5ElementTag& element, H5CSSStyles& styles) {
    const H5ElementTag* parent = element.get_parent_element();
    // A parent that has yet to be laid out would turn every percentage into 0px for good.
    if (!parent || parent->get_layout_box().size() == Size{}) return;
    const Rect content = parent->get_content_rect();
    const auto resolve = [](float base, std::initializer_list<H5CssLength*> lengths) {
        for (H5CssLength* length : lengths) {
            if (length->is_percent()) *length = H5CssLength::px(length->resolve(base));
        }
    };
    resolve(content.width, {&styles.width, &styles.offsets.left, &styles.offsets.right});
    resolve(content.height, {&styles.height, &styles.offsets.top, &styles.offsets.bottom});
}

H5CssAnimationTexts read_animation_texts(const H5CssStyleReader& reader) {
    H5CssAnimationTexts texts;
    const auto read = [&reader](Atom name, std::string_view& text) { text = reader.read_text(name, text); };
    read(atoms::kAnimationName, texts.names);
    read(atoms::kAnimationDuration, texts.durations);
    read(atoms::kAnimationTimingFunction, texts.timing_functions);
    read(atoms::kAnimationIterationCount, texts.iteration_counts);
    read(atoms::kAnimationDelay, texts.delays);
    read(atoms::kAnimationDirection, texts.directions);
    read(atoms::kAnimationPlayState, texts.play_states);
    read(atoms::kAnimationFillMode, texts.fill_modes);
    return texts;
}

}  // namespace

AnimationComponent& H5ElementTag::ensure_animation_component() {
    if (!animation_) animation_ = std::make_unique<AnimationComponent>();
    return *animation_;
}

void H5ElementTag::parse_animation() {
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_render_styles", "parse_animation");
    const H5CssStyleReader reader(*this);
    const std::string_view names = reader.read_text(atoms::kAnimationName, "none");
    const H5Document* document = names == "none" ? nullptr : get_document();
    if (!document) {
        if (!animation_) return;
        animation_->animations.clear();
        animation_->clips.clear();
        return;
    }

    // An animated element shows only the transform that its keyframes give it.
    if (mutable_styles().set_transform({})) invalidate_geometry();
    AnimationComponent& component = ensure_animation_component();
    // The other animation properties are read only when the names change.
    if (H5CssAnimation::has_names(component.animations, names)) return;

    component.animations = H5CssAnimation::parse_list(read_animation_texts(reader));
    H5CSSStyles base(get_styles());
    resolve_percent_against_parent(*this, base);
    component.clips.setup(component.animations, document->style_sheet(), *this, base);
    mark_need_update();
}

void H5ElementTag::update_transitions(H5CSSStyles& before) {
    const H5CssStyleReader reader(*this);
    const std::string_view names = reader.read_text(atoms::kTransitionName, "none");
    if (names == "none") {
        if (animation_) animation_->transitions.clear();
        return;
    }

    H5CSSStyles after(get_styles());
    resolve_percent_against_parent(*this, before);
    resolve_percent_against_parent(*this, after);
    const H5CssTransitionTexts texts{
        .names = names,
        .durations = reader.read_text(atoms::kTransitionDuration, {}),
        .timing_functions = reader.read_text(atoms::kTransitionTimingFunction, {}),
        .delays = reader.read_text(atoms::kTransitionDelay, {})};
    ensure_animation_component().transitions.update(texts, before, after);
    mark_need_update();
}

void H5ElementTag::show_style_change(StyleChange change) {
    if (change == StyleChange::Layout) {
        place_layout_node();
        refresh_layout_style();
    } else if (change != StyleChange::None) {
        if (change == StyleChange::Geometry) invalidate_geometry();
        set_z_index(get_styles().z_index);
    }
}

// The children are walked in place: nothing here runs script, as the events wait for the next update, nor
// changes the tree.
// The step goes only into the children that have the animation bit, which the caller clears before it comes
// down. A request for an update sets the bit along its climb, and so does each update of an element whose
// animations or transitions are playing. The step itself keeps the bit above the elements that it visits on
// every frame: those whose animations hold values, and fixed elements, whose layout node may turn dirty
// without a request that climbs.
void H5ElementTag::animate(double dt) {
    StyleChange change = is_dirty(Dirty::LayoutNode) ? StyleChange::Layout : StyleChange::None;
    if (animation_) {
        // Clips come second, so an animation overrides a transition of the same property.
        change |= animation_->transitions.advance(dt, *this);
        change |= animation_->clips.update(static_cast<float>(dt), animation_->animations, *this);
    }
    show_style_change(change);
    const bool fixed = is_fixed_position();
    DirtyMask again = fixed || (animation_ && animation_->holds_values()) ? Dirty::Animation : 0;
    const auto step = [&](H5Element& node) {
        if (!(node.dirty_ & Dirty::Animation)) return;
        node.dirty_ &= static_cast<DirtyMask>(~Dirty::Animation);
        node.animate(dt);
        again |= node.dirty_ & Dirty::Animation;
    };
    // An element with many children keeps those that may have the bit.
    PendingChildren* pending = pending_walk();
    if (pending) {
        children_walked += pending->size();
        pending->walk(step);
    } else if (tag_flags_.child_work) {
        for (const auto& child : children_) step(*child);
    }
    dirty_ |= again;

    // A fixed element had its layout in the update, before these values were written.
    if (fixed && get_layout() && get_layout()->is_dirty()) lay_out_fixed(static_cast<float>(dt));
}

}  // namespace orvane
