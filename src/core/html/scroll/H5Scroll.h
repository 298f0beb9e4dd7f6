// The scroll container of an element whose overflow is "scroll": its offsets, and the drag, wheel, fling and
// bounce that move them. The element subtracts the offsets from its children's positions. Nothing here runs
// script: the "scroll" event waits for the document's next update.
#pragma once

#include <memory>

#include "common/public/km_object.h"
#include "core/html/scroll/H5ScrollInertial.h"
#include "core/html/scroll/H5Scrollbars.h"
#include "core/html/scroll/axis.h"

namespace orvane {

class H5ElementTag;
struct PaintContext;

class H5Scroll final : public ReferrenceObject<0> {
public:
    // `owner` holds the container, and outlives it.
    explicit H5Scroll(H5ElementTag& owner) : owner_(owner) {}

    // ---- Sizes and offsets ----

    void set_scroll_width(float width) { position_.x.content_size = width; }
    void set_scroll_height(float height) { position_.y.content_size = height; }
    void set_view_size(Size size);
    float get_scroll_width() const { return position_.x.content_size; }
    float get_scroll_height() const { return position_.y.content_size; }
    // The content's size less the view's; negative where the content fits.
    Size get_scroll_range() const;

    float get_scroll_left() const { return position_.x.offset; }
    float get_scroll_top() const { return position_.y.offset; }
    // These end a fling. Their range leaves paddings and borders out, unlike that of a drag.
    void set_scroll_left(float offset) { set_offset(Axis::X, offset); }
    void set_scroll_top(float offset) { set_offset(Axis::Y, offset); }
    // Emptied, but still scrolled.
    bool has_offset_without_content() const;

    // ---- Input. Vertical values come first, and a true result means that the offsets moved. ----

    // (x, y) is the pointer in the window; the steps are its movement in the owner's coordinates.
    void begin_drag(float x, float y);
    bool drag(float x, float y, float step_y, float step_x, bool release);
    bool on_wheel(float vertical, float horizontal);

    // ---- The frame ----

    // Reads the owner's scroll attributes and scrollbar styles, and goes back to the origin.
    void parse_options();
    // Finds the axes that scroll, advances a fling or a bounce, and keeps the offsets in range. The owner
    // calls it before it places its children, so it sees the content bounds of the pass before.
    void update_after_layout();
    // The owner has gathered other content bounds. Asks for one more pass where they matter.
    void on_content_bounds_changed();
    void paint_scrollbars(const PaintContext& context) const;

private:
    struct Options {
        float over_size = 0;  // the longest elastic stretch
        float sensitivity = 1;
        float wheel_speed = 0;  // pixels for one unit of the wheel
        bool feedback = false;  // content that is dragged out of range stretches, and bounces back
        bool elastic = true;    // a drag may leave the range
        bool inertia = true;
    };

    // One axis of an overscroll.
    struct Stretch {
        float anchor = 0;  // the nearest offset in range, where the bounce ends
        float shown = 0;   // the offset that the last stretching left
        float pull = 0;    // how far the drag went past the anchor; in a bounce, the distance to cover
        float span = 0;    // the pull at which the stretch is complete
    };

    bool scrolls() const { return position_.x.scrolls || position_.y.scrolls; }
    Point offsets() const { return {position_.x.offset, position_.y.offset}; }
    bool content_overflows(Axis axis) const;
    bool is_reversed(Axis axis) const;
    float clamped_offset(Axis axis) const;
    void clamp_offsets();
    void set_offset(Axis axis, float offset);
    bool scroll_by(Point step, bool clamp);
    void post_scroll_event();

    float take_frame_time();
    void inertia_step(float dt);

    bool is_overscrolled() const;
    void update_anchor();
    void start_overscroll();
    void apply_elastic();
    void continue_overscroll(float dt);
    void start_bounce();
    void bounce_step(float dt);

    H5ElementTag& owner_;
    Options options_;
    std::unique_ptr<H5ScrollInertial> inertial_;  // null until the options have been read
    PerAxis<ScrollPosition> position_;
    H5Scrollbars scrollbars_;

    Point pointer_;  // at the last step of the drag
    Point velocity_;
    uint32_t stepped_tick_ = 0;  // the tick whose time has been spent
    bool held_ = false;          // a drag has not been released yet
    bool moved_ = false;         // by a drag or a fling, since the last turn of the wheel
    bool moved_far_ = false;     // the last step of the drag was long enough to fling
    bool inertia_active_ = false;

    PerAxis<Stretch> stretch_;
    bool overscrolled_ = false;  // until the bounce has ended
    float bounce_time_ = 0;      // seconds left
};

}  // namespace orvane
