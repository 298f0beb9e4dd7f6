// The window's tick and paint, and the timers of its page.
#include "common/public/Profiler.h"
#include "common/public/activity.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/document/H5Document.h"
#include "core/html/window/H5Window.h"
#include "core/html/window/IKMDraw.h"
#include "core/script/ElementEvent.h"
#include "core/script/ScriptState.h"
#include "platform/clock.h"

namespace orvane {

// A single change is drawn one frame later; a page that keeps changing is drawn every third frame.
void H5Window::RepaintSchedule::note_update(uint32_t frame, bool changed) {
    constexpr uint32_t kLongestUndrawnRun = 3;
    last_update_changed_ = changed;
    if (!changed) return;
    changed_run_ = (changed_run_ + 1) % kLongestUndrawnRun;
    repaint_frame_ = changed_run_ == 0 ? frame : frame + 1;
}

bool H5Window::RepaintSchedule::is_due(uint32_t frame) const {
    if (interval > 1) return frame % static_cast<uint32_t>(interval) == 0;
    if (interval == 1) return frame == repaint_frame_;
    return interval != -1 || last_update_changed_;
}

void H5Window::tick(float dt) {
    const ObjectPtr<H5Window> self(this);
    ++frame_count_;
    if (script_state_) script_state_->tick();
    const ObjectPtr<H5Document> document = document_;
    if (!document) return;

    OV_PROFILE_ZONE("orvane::H5Window::tick", "tick");
    const bool changed = document->update(dt);
    repaint_.note_update(frame_count_, changed);
    if (changed) activity::note();
    if (frame_count_ > 1) {
        if (!document->is_loaded()) {
            activity::note();
            fire_load_events(*document);
        }
        scroll_with_stick(*document);
    }
    document->animate(dt);
}

// "load" does not wait for pending scripts, and when it comes first there is no "DOMContentLoaded".
void H5Window::fire_load_events(H5Document& document) {
    if (!dom_content_loaded_fired_ && !document.has_pending_scripts()) {
        OV_PROFILE_ZONE("orvane::H5Window::tick", "DOMContentLoaded");
        dom_content_loaded_fired_ = true;
        document.dispatch_event("onDOMContentLoaded",
                                *make_event<ElementEvent>(&document, "DOMContentLoaded"));
        fire_event("onDOMContentLoaded", "DOMContentLoaded");
    }
    if (pending_loads_ == 0 && document_ == &document) {
        OV_PROFILE_ZONE("orvane::H5Window::tick", "load");
        const Rect viewport = get_client_rect();
        document.set_viewport_size(viewport.width, viewport.height);
        document.fire_load();
        fire_event("onload", "load");
        on_loaded.emit(this);
    }
}

// What a paint reads changes only through what counts as activity, apart from the clock of the profiler's
// overlay and what listeners to the paint itself do. Pages that are waiting for images are painted anyway,
// since their images may be settled by a worker.
bool H5Window::keeps_last_paint() const {
    return document_ && draw_ && document_ == painted_document_ && activity::count() == painted_activity_ &&
           !debug_settings_.show_profiler && document_->on_paint.empty() && pending_loads_ == 0 &&
           resource_waiters_.empty();
}

PaintResult H5Window::Paint(PaintTarget target, bool may_keep) {
    const ObjectPtr<H5Window> self(this);
    const int64_t start = get_clock_ticks();
    PaintResult result = document_ ? PaintResult::Skipped : PaintResult::NoDocument;
    if (document_ && draw_ && (!capabilities_.throttles_paint || repaint_.is_due(frame_count_))) {
        if (document_->holds_paint()) {
            // Its head's style sheets are on their way: the host keeps what it shows.
            result = PaintResult::Skipped;
        } else if (may_keep && keeps_last_paint()) {
            result = PaintResult::Kept;
        } else {
            painted_document_ = document_.get();
            painted_activity_ = activity::count();
            paint_document(target);
            result = PaintResult::Painted;
        }
    }
    stats_.paint.add(static_cast<uint64_t>(get_clock_ticks() - start));
    return result;
}

void H5Window::paint_document(PaintTarget target) {
    OV_PROFILE_ZONE("orvane::H5Window::Paint", "H5Window::Paint");
    const ObjectPtr<H5Document> document = document_;
    draw_time_ = 0;
    // Listeners to the paint, the profiler's overlay and images on their way may change what a subtree
    // paints without its knowing, as they may the whole frame.
    const bool repeats = debug_settings_.repeats_records && !debug_settings_.show_profiler &&
                         document->on_paint.empty() && pending_loads_ == 0 && resource_waiters_.empty();
    document->on_paint.emit(target);
    draw_->begin_paint(target);
    document->paint(target, repeats);
    stats_.draw.add(draw_time_);
    // Its own draw time counts only in the paint duration.
    if (debug_settings_.show_profiler) draw_profiler(target);
    draw_->end_paint(target);
}

void H5Window::draw_profiler(PaintTarget target) {
    constexpr float kWidth = 300, kHeight = 400;
    constexpr WebColor kLineColor(255, 255, 255), kBorderColor(0, 0, 255);
    const DrawId id = WeakHandle::object_id(weak_handle());
    const Matrix2D identity;
    const float x0 = (static_cast<float>(inner_size_.width) - kWidth) / 2;
    const float y0 = (static_cast<float>(inner_size_.height) - kHeight) / 2;
    draw_background(target, id, identity,
                    {.box = {x0, y0, kWidth, kHeight}, .color = WebColor(0, 0, 0, 192)});

    const FontRecord& title_font = document_->get_font("mono", 20, "normal", "normal", "none");
    const float title_width = measure_text_width(U"Profile Info", title_font.handle, 0, true);
    draw_text(target, id, identity, "Profile Info",
              {.font = title_font.handle,
               .box = {x0 + (kWidth - title_width) / 2, y0, kWidth, kHeight},
               .color = WebColor(0, 255, 0)});

    const FontRecord& line_font = document_->get_font("mono", 16, "normal", "normal", "none");
    const BorderEdgePaint edge{.width = 2, .style = BorderStyle::Solid, .color = kBorderColor};
    draw_borders(target, id, identity, {.left = edge, .top = edge, .right = edge, .bottom = edge},
                 {x0 + 1, y0 + 1, kWidth - 1, kHeight - 1});
    char size[64];
    snprintf(size, sizeof size, "win: %d x %d", static_cast<int>(inner_size_.width),
             static_cast<int>(inner_size_.height));
    const std::string lines[] = {size, stats_.timers.format("update"), stats_.paint.format("paint"),
                                 stats_.draw.format("drawDLG")};
    float y = y0 + 30;
    for (const std::string& line : lines) {
        draw_text(target, id, identity, line,
                  {.font = line_font.handle, .box = {x0 + 5, y, kWidth, kHeight}, .color = kLineColor});
        y += 20;
    }
}

// ---- Timers ----

uint32_t H5Window::set_timeout(script::ScriptVar callback, uint32_t delay_ms) {
    return add_timer(std::move(callback), delay_ms, false);
}

uint32_t H5Window::set_interval(script::ScriptVar callback, uint32_t delay_ms) {
    return add_timer(std::move(callback), delay_ms, true);
}

uint32_t H5Window::add_timer(script::ScriptVar callback, uint32_t delay_ms, bool repeats) {
    const auto run =
        for_this_page([](H5Window& window, int id) { window.run_timer(static_cast<uint32_t>(id)); });
    const auto id = static_cast<uint32_t>(TimeMgr::addTimer(
        static_cast<float>(delay_ms) / 1000, repeats ? TimeMgr::kRepeatForever : 1, run, this));
    timers_.emplace(id, Timer{std::move(callback), repeats});
    return id;
}

void H5Window::run_timer(uint32_t id) {
    const auto timer = timers_.find(id);
    if (timer == timers_.end()) return;
    const script::ScriptVar callback = timer->second.callback;
    if (!timer->second.repeats) timers_.erase(timer);
    if (callback.isFunction()) callback.call();
}

void H5Window::clear_timer(uint32_t id) {
    if (timers_.erase(id)) TimeMgr::removeTimer(static_cast<int>(id));
}

void H5Window::clear_all_timers() {
    while (!timers_.empty()) clear_timer(timers_.begin()->first);
    animation_frames_.clear();
}

uint32_t H5Window::request_animation_frame(script::ScriptVar callback) {
    // The task learns its own id only once it is queued.
    const auto id = std::make_shared<uint32_t>();
    const auto run = for_this_page([id, callback = std::move(callback)](H5Window& window) {
        window.animation_frames_.erase(*id);
        callback.call();
    });
    *id = static_cast<uint32_t>(TimeMgr::addEndFrameTask(run, this));
    animation_frames_.insert(*id);
    return *id;
}

void H5Window::cancel_animation_frame(uint32_t id) {
    if (animation_frames_.erase(id)) TimeMgr::removeEndFrameTask(static_cast<int>(id));
}

}  // namespace orvane
