// A scroll container's options, range and offsets, and its share of a layout pass.
#include "core/html/scroll/H5Scroll.h"

#include <algorithm>
#include <cmath>

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"

namespace orvane {
namespace {

constexpr float kLeastMovement = 0.0001f;
constexpr int kDefaultWheelSpeed = 25;

// The low bound wins where the two have crossed.
float clamp_low_first(float value, float low, float high) {
    return value < low ? low : std::min(value, high);
}

// All zero without children.
ContentBounds content_bounds_of(const H5ElementTag& element) {
    const ContentBounds bounds = element.get_content_bounds();
    return bounds.is_empty() ? ContentBounds{{0, 0}, {0, 0}} : bounds;
}

std::string_view get_option(const H5ElementTag& element, std::string_view name, std::string_view fallback) {
    return element.get_attribute(Atom::find(name), fallback);
}

// Only the first character counts, so "yes" is false.
bool parse_switch(std::string_view text) {
    return !text.empty() && (to_ascii_lower(text.front()) == 't' || text.front() == '1');
}

std::unique_ptr<H5ScrollInertial> make_inertial(const H5ElementTag& element) {
    if (parse_int(get_option(element, "inertia-version", "1")) == 2) {
        return std::make_unique<H5ScrollInertialVersion2>(
            parse_float(get_option(element, "static-velocity-drag", "100")),
            parse_float(get_option(element, "friction-coefficient", "2")));
    }
    return std::make_unique<H5ScrollInertialVersion1>(
        parse_float(get_option(element, "deceleration-rate", "0.135")));
}

}  // namespace

void H5Scroll::parse_options() {
    // "null" is no integer, so a missing attribute goes the same way as one like "fast" and ends
    // at kDefaultWheelSpeed, 25.
    const std::string_view wheel_speed = get_option(owner_, "wheel-speed", "null");
    options_ = {
        .over_size = static_cast<float>(parse_int(get_option(owner_, "over_size", "80"))),
        .sensitivity = parse_float(get_option(owner_, "scroll-sensitivity", "1")),
        .wheel_speed =
            static_cast<float>(is_integer_text(wheel_speed) ? parse_int(wheel_speed) : kDefaultWheelSpeed),
        .feedback = parse_switch(get_option(owner_, "feedback", "true")),
        .elastic = get_option(owner_, "movement-type", "elastic") != "clamped",
        .inertia = parse_switch(get_option(owner_, "inertia", "true")),
    };
    // A set `inertial_` also tells `update_after_layout` that the options have been read.
    inertial_ = make_inertial(owner_);
    scrollbars_.read_styles(owner_);
    position_.x.offset = position_.y.offset = 0;
}

// ---- The range ----

void H5Scroll::set_view_size(Size size) {
    position_.x.view_size = size.width;
    position_.y.view_size = size.height;
}

Size H5Scroll::get_scroll_range() const {
    return {position_.x.content_size - position_.x.view_size,
            position_.y.content_size - position_.y.view_size};
}

bool H5Scroll::has_offset_without_content() const {
    return get_scroll_width() == 0 && get_scroll_height() == 0 && offsets() != Point();
}

bool H5Scroll::content_overflows(Axis axis) const {
    const ContentBounds bounds = content_bounds_of(owner_);
    return along(axis, bounds.max - bounds.min) > along(axis, owner_.get_content_rect().size());
}

bool H5Scroll::is_reversed(Axis axis) const {
    return owner_.get_styles().flex_direction ==
           (axis == Axis::X ? FlexDirection::RowReverse : FlexDirection::ColumnReverse);
}

// At either end of the range the content keeps the distance of padding and border.
float H5Scroll::clamped_offset(Axis axis) const {
    // With bounds from 0 to 1000, a view of 400, and a border of 1 and padding of 10 on each side,
    // the offset may run from -11 to 611. Negative widths count as zero.
    const ContentBounds bounds = content_bounds_of(owner_);
    const Edges border = owner_.get_border_widths();
    const Edges padding = owner_.get_paddings();
    const auto inset = [&](auto side) {
        return std::max(side(axis, border), 0.0f) + std::max(side(axis, padding), 0.0f);
    };
    return clamp_low_first(position_[axis].offset, along(axis, bounds.min) - inset(leading),
                           along(axis, bounds.max) - position_[axis].view_size + inset(trailing));
}

void H5Scroll::clamp_offsets() {
    for (Axis axis : kAxes) {
        ScrollPosition& position = position_[axis];
        if (position.scrolls) position.offset = clamped_offset(axis);
        // Comes after the clamp and overrides it: where the view is larger than the content, the
        // offset returns to zero even on an axis that does not scroll.
        if (position.view_size > position.content_size) position.offset = 0;
    }
    scrollbars_.update_thumbs(owner_, position_);
}

// ---- Moving ----

void H5Scroll::set_offset(Axis axis, float offset) {
    // Setting an offset ends any inertia, even when the value turns out to be the current one.
    inertia_active_ = false;
    ScrollPosition& position = position_[axis];
    if (offset == position.offset) return;

    const ContentBounds bounds = content_bounds_of(owner_);
    // A normal axis runs from 0 to the far bound less the view: 0 to 600 for content up to 1000 in
    // a view of 400. A reversed one has its content on the negative side and runs from the low
    // bound up to 0. Padding and border are not added here, unlike in `clamped_offset`.
    offset = is_reversed(axis)
                 ? clamp_low_first(offset, std::min(along(axis, bounds.min), 0.0f), 0)
                 : clamp_low_first(offset, 0, std::max(along(axis, bounds.max) - position.view_size, 0.0f));
    // Tested again after the clamp: asking for 900 when already at the limit of 600 changes
    // nothing, so no event is posted.
    if (offset == position.offset) return;
    position.offset = offset;
    post_scroll_event();
    owner_.mark_need_update();
}

// The offsets go against the step: content that is dragged down shows what lies above.
bool H5Scroll::scroll_by(Point step, bool clamp) {
    // A NaN must not get in: it would come through the clamp unchanged and stay in the offset.
    if (step == Point() || !std::isfinite(step.x) || !std::isfinite(step.y)) return false;
    const Point before = offsets();
    for (Axis axis : kAxes) {
        if (position_[axis].scrolls) position_[axis].offset -= along(axis, step);
    }
    if (clamp) clamp_offsets();

    // Measured after the clamp, so a push against the end of the range reports no movement. A step
    // of 30 takes an offset of 100 to 70, a change of -30.
    const Point change = offsets() - before;
    if (std::abs(change.x) < kLeastMovement && std::abs(change.y) < kLeastMovement) return false;
    post_scroll_event();
    return true;
}

void H5Scroll::post_scroll_event() {
    H5Document* document = owner_.get_document();
    if (!document) return;
    // The task holds the element weakly, so it does not prolong its life; if the element is gone
    // by the end of the frame, the event is dropped.
    document->add_end_frame_task(&owner_, "onscroll", [owner = WeakPtr<H5ElementTag>(&owner_)] {
        if (const ObjectPtr<H5ElementTag> element = owner.lock()) element->fire_event("onscroll");
    });
}

// ---- The frame ----

void H5Scroll::update_after_layout() {
    // Runs ahead of the visibility test, so a hidden element gets its options too.
    if (!inertial_) parse_options();
    if (owner_.get_display() == Display::None || !owner_.get_layout() ||
        owner_.get_visibility(false) != H5CssVisibility::Visible) {
        return;
    }

    const float dt = inertia_active_ || overscrolled_ ? take_frame_time() : 0;
    if (inertia_active_) inertia_step(dt);
    // The thumbs are set here because a container that no longer scrolls returns below, before
    // `clamp_offsets` could do it.
    scrollbars_.update_thumbs(owner_, position_);
    for (Axis axis : kAxes) {
        position_[axis].scrolls = content_overflows(axis);
        position_[axis].reversed = position_[axis].scrolls && is_reversed(axis);
    }
    if (!scrolls()) return;

    // An overscroll in progress goes on without a clamp, which would cut it short. With feedback
    // off, the offsets are put back into range at once.
    if (overscrolled_ && options_.feedback) {
        continue_overscroll(dt);
    } else if (options_.feedback && moved_ && is_overscrolled()) {
        start_overscroll();
    } else {
        clamp_offsets();
    }
}

void H5Scroll::on_content_bounds_changed() {
    // Offsets are part of the test, since content that has shrunk to fit may leave one behind.
    if (scrolls() || offsets() != Point() || content_overflows(Axis::X) || content_overflows(Axis::Y)) {
        owner_.mark_need_update();
    }
}

void H5Scroll::paint_scrollbars(const PaintContext& context) const {
    scrollbars_.paint(context, object_id(), owner_, position_);
}

}  // namespace orvane
