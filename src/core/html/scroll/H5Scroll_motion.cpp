// How a player moves a scroll container: drag and wheel, the fling after a release, and the elastic
// overscroll with its bounce back.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/helper/time/TimeMgr.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/scroll/H5Scroll.h"

namespace orvane {
namespace {

constexpr float kFlingStep = 2;     // pixels that the last step of a drag must exceed
constexpr float kRestingSpeed = 1;  // pixels a second
constexpr float kBounceSeconds = 0.1f;

float ease_out_quad(float t) {
    return 1 - (1 - t) * (1 - t);
}
float ease_out_quart(float t) {
    return ease_out_quad(ease_out_quad(t));
}

}  // namespace

// ---- Input ----

void H5Scroll::begin_drag(float x, float y) {
    owner_.mark_need_update();
    pointer_ = {x, y};
    velocity_ = {};
    moved_far_ = false;
}

bool H5Scroll::drag(float x, float y, float step_y, float step_x, bool release) {
    owner_.mark_need_update();
    held_ = !release;
    moved_ = true;
    inertia_active_ = false;
    bounce_time_ = 0;
    const float dt = TimeMgr::getDeltaTime();
    if (dt == 0 || !inertial_) return false;

    velocity_ = inertial_->on_drag(velocity_, {step_x, step_y}, dt);
    const bool scrolled =
        scroll_by({step_x * options_.sensitivity, step_y * options_.sensitivity}, !options_.elastic);
    if (!release) {
        if (overscrolled_) update_anchor();
        moved_far_ = std::abs(x - pointer_.x) > kFlingStep || std::abs(y - pointer_.y) > kFlingStep;
        pointer_ = {x, y};
    } else if (overscrolled_ && options_.feedback) {
        start_bounce();
    } else if (options_.inertia) {
        inertia_active_ = std::exchange(moved_far_, false);
    }
    return scrolled;
}

bool H5Scroll::on_wheel(float vertical, float horizontal) {
    if ((vertical == 0 && horizontal == 0) || !scrolls()) return false;
    moved_ = false;
    inertia_active_ = false;
    const auto pixels = [this](Axis axis, float units) {
        return position_[axis].scrolls ? options_.wheel_speed * units * options_.sensitivity : 0;
    };
    return scroll_by({pixels(Axis::X, horizontal), pixels(Axis::Y, vertical)}, true);
}

// ---- The fling ----

// A script that measures elements forces further layout passes, and those must not speed the motion up.
float H5Scroll::take_frame_time() {
    const uint32_t tick = TimeMgr::getFrameCount();
    return std::exchange(stepped_tick_, tick) == tick ? 0 : TimeMgr::getDeltaTime();
}

void H5Scroll::inertia_step(float dt) {
    if (dt == 0) return owner_.mark_need_update();
    velocity_ = inertial_->decay(velocity_, dt);
    if (std::abs(velocity_.x) < kRestingSpeed && std::abs(velocity_.y) < kRestingSpeed) {
        inertia_active_ = false;
        velocity_ = {};
        if (overscrolled_ && options_.feedback) start_bounce();
        return;
    }

    moved_ = true;
    // Only the vertical step is made in whole pixels, and the first that is shorter than one is the last.
    Point step{velocity_.x * dt, velocity_.y * dt};
    if (step.y != 0 && std::abs(step.y) < 1) {
        step.y = std::copysign(1.0f, step.y);
        inertia_active_ = false;
    }
    step.y = std::floor(step.y);

    if (scroll_by(step, true)) {
        owner_.mark_need_update();
    } else {
        inertia_active_ = false;  // Or it would go on at some later update, once there is room again.
    }
}

// ---- Overscroll ----

// Where both axes scroll, only the one that is moving faster counts.
bool H5Scroll::is_overscrolled() const {
    const bool vertical =
        position_.y.scrolls && (!position_.x.scrolls || std::abs(velocity_.y) > std::abs(velocity_.x));
    const Axis axis = vertical ? Axis::Y : Axis::X;
    return position_[axis].scrolls && clamped_offset(axis) != position_[axis].offset;
}

void H5Scroll::update_anchor() {
    for (Axis axis : kAxes) {
        if (!position_[axis].scrolls) continue;
        const bool fits = along(axis, owner_.get_layout_box().size()) >= position_[axis].content_size;
        stretch_[axis].anchor = fits ? 0 : clamped_offset(axis);
    }
}

void H5Scroll::start_overscroll() {
    overscrolled_ = true;
    update_anchor();
    if (const H5Document* document = owner_.get_document()) {
        stretch_.x.span = 2 * static_cast<float>(document->get_width());
        stretch_.y.span = 2 * static_cast<float>(document->get_viewport_height());
    }
    for (Axis axis : kAxes) {
        stretch_[axis].shown = stretch_[axis].anchor;
        stretch_[axis].pull = 0;
    }
    apply_elastic();
    inertia_active_ = held_;
    if (!held_) owner_.mark_need_update();
}

// Adds the movement since the last call to the pull, and shows the stretch that the pull gives.
void H5Scroll::apply_elastic() {
    for (Axis axis : kAxes) {
        Stretch& stretch = stretch_[axis];
        float& offset = position_[axis].offset;
        stretch.pull += offset - stretch.shown;
        if (position_[axis].scrolls) {
            const float share = std::min(std::abs(stretch.pull) / std::max(stretch.span, 1.0f), 1.0f);
            const float length = ease_out_quart(share) * options_.over_size;
            offset = stretch.anchor + (stretch.pull < 0 ? -length : length);
        }
        stretch.shown = offset;
    }
}

void H5Scroll::continue_overscroll(float dt) {
    // The step that released the drag may be the one that left the range, or the content may have shrunk.
    if (!held_ && bounce_time_ <= 0) start_bounce();
    if (bounce_time_ > 0) {
        bounce_step(dt);
    } else if (is_overscrolled()) {
        apply_elastic();
    }
}

void H5Scroll::start_bounce() {
    for (Axis axis : kAxes) stretch_[axis].pull = position_[axis].offset - stretch_[axis].anchor;
    bounce_time_ = kBounceSeconds;
}

void H5Scroll::bounce_step(float dt) {
    owner_.mark_need_update();
    bounce_time_ -= dt;
    overscrolled_ = bounce_time_ > 0;
    const float left = overscrolled_ ? ease_out_quad(bounce_time_ / kBounceSeconds) : 0;
    for (Axis axis : kAxes) position_[axis].offset = stretch_[axis].anchor + left * stretch_[axis].pull;
    if (!overscrolled_) post_scroll_event();
}

}  // namespace orvane
