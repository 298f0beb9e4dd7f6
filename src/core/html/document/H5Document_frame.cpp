// What the document does each frame: scripts, deferred tasks, styles, animation, layout and painting.
#include <algorithm>

#include "common/public/Profiler.h"
#include "common/public/activity.h"
#include "common/public/number_util.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/document/H5ElementScript.h"
#include "core/html/layout/PaintContext.h"

namespace orvane {

// Runs the document's frame in stages. update runs the waiting scripts, then the tasks that waited
// for them, then the end-of-frame tasks, and brings the styles up to date only if a window is
// still there. A style update sets layout_pending_, which the next animate uses up to lay out the
// page. paint draws the tree and then the elements collected in second_pass_, which hit testing
// reads until the next paint. Scripts and tasks can change the window, so window_ is checked
// between them.
H5ElementTag* H5Document::attached_body() const {
    H5ElementTag* body = get_body();
    return body && body->get_parent_element() ? body : nullptr;
}

bool H5Document::update(float dt) {
    OV_PROFILE_ZONE("orvane::H5Document::update");
    if (!attached_body()) return false;
    // Scripts and tasks may drop the last outside reference to the document, and its members are
    // still read after they return.
    const ObjectPtr<H5Document> self(this);
    run_pending_scripts();
    if (!has_pending_scripts()) run_tasks(after_scripts_tasks_);
    return checkEndFrameTask() && update_body(dt, false);
}

bool H5Document::update_body(float dt, bool with_animation) {
    OV_PROFILE_ZONE("orvane::H5Document::update_body", "update_body");
    const bool needs_update = root_ && root_->needs_update();
    if (needs_update) {
        root_->update(dt);
        // Only set here and cleared in animate, so several updates in a row lead to one layout.
        layout_pending_ = true;
    }
    // Also when nothing needed an update: the load events fire between a frame's styles and its layout.
    if (with_animation) animate(dt);
    return needs_update;
}

void H5Document::animate(float dt) {
    OV_PROFILE_ZONE("orvane::H5Document::animate", "animate_body");
    const ObjectPtr<H5ElementTag> body(std::exchange(layout_pending_, false) ? get_body() : nullptr);
    if (!body) return;
    body->clear_dirty(Dirty::Animation);
    body->animate(dt);

    // The rectangles get whole pixels while the layout below gets the exact size: a width of 800.6
    // gives a rectangle of 800 and a layout width of 800.6.
    const Rect page{0, 0, static_cast<float>(get_width()), static_cast<float>(get_viewport_height())};
    root_->set_layout_rect(page);
    body->set_layout_rect(page);
    body->calculate_layout(viewport_.width, viewport_.height);
    body->apply_layout(dt);
}

void H5Document::paint(PaintTarget target, bool repeats) {
    OV_PROFILE_ZONE("orvane::H5Document::paint", "H5Document::paint");
    const ObjectPtr<H5ElementTag> body(attached_body());
    if (!body) return;

    // Part of the moment that hover and hit test results are stored with, so they expire once
    // second_pass_ is refilled.
    ++paints_;
    second_pass_.clear();
    PaintContext context{.document = *this,
                         .container = container_,
                         .target = target,
                         .clip_rect = container_.get_client_rect(),
                         .visibility = body->get_visibility(false),
                         .repeats = repeats};
    body->paint(context);

    context.pass = PaintPass::Fixed;
    for (const WeakPtr<H5ElementTag>& fixed : second_pass_) {
        H5ElementTag* element = fixed.get();
        if (!element) continue;
        context.visibility = element->get_visibility(false);
        element->paint(context);
    }
}

void H5Document::defer_paint(H5ElementTag& element) {
    // The order of these calls is the order of painting, and find_element_at relies on it by
    // searching from the back.
    second_pass_.emplace_back(&element);
}

void H5Document::add_end_frame_task(const void* key, std::string_view name, std::function<void()> callback) {
    // For an equal key and name the first callback stays and later ones are dropped, until
    // checkEndFrameTask clears the keys.
    if (end_frame_keys_.emplace(key, name).second) end_frame_tasks_.push_back(std::move(callback));
}

bool H5Document::checkEndFrameTask() {
    OV_PROFILE_ZONE("orvane::H5Document::checkEndFrameTask");
    const ObjectPtr<H5Document> self(this);
    // Cleared before the tasks run, so that a running task can add itself again for the next call.
    end_frame_keys_.clear();
    run_tasks(end_frame_tasks_);
    return window_ != nullptr;
}

void H5Document::run_tasks(std::vector<std::function<void()>>& queue) {
    // Tasks that these queue wait for the next call.
    const std::vector<std::function<void()>> tasks = std::exchange(queue, {});
    if (!tasks.empty()) activity::note();
    for (const std::function<void()>& task : tasks) {
        // The queue was emptied above, so the tasks left over when the window goes are dropped,
        // not kept.
        if (!window_) break;
        if (task) task();
    }
}

void H5Document::add_pending_script(H5ElementScript& script) {
    pending_scripts_.emplace_back(&script);
}

bool H5Document::has_pending_scripts() const {
    return std::ranges::any_of(pending_scripts_, [](const auto& script) { return !script.expired(); });
}

void H5Document::run_pending_scripts() {
    // Scripts that these insert wait for the next frame.
    if (!pending_scripts_.empty()) activity::note();
    for (size_t count = pending_scripts_.size(); count > 0 && window_; --count) {
        const ObjectPtr<H5ElementScript> script = pending_scripts_.front().lock();
        // Stops instead of skipping ahead, which keeps the scripts in queue order; this one is
        // asked again next frame.
        if (script && script->is_waiting_for_file()) return;
        pending_scripts_.pop_front();
        if (script) script->execute_script();
    }
}

void H5Document::after_pending_scripts(std::function<void()> task) {
    after_scripts_tasks_.push_back(std::move(task));
}

void H5Document::fire_load() {
    const ObjectPtr<H5Document> self(this);
    run_tasks(after_scripts_tasks_);
    if (const ObjectPtr<H5ElementTag> body = get_body()) body->fire_onload();
    loaded_ = true;
    on_loaded.emit();
}

void H5Document::set_viewport_size(float width, float height) {
    viewport_ = {width, height};
    container_.get_media_features(media_features_);
    // A size that changes no list's result changes no rule that applies.
    if (evaluate_media_query_lists()) apply_rules();
    // Marked even when no media query changed, because lengths such as vw depend on the size
    // itself.
    if (H5ElementTag* body = get_body()) body->set_dirty_recursive(Dirty::Styles);
    on_viewport_changed.emit();
}

int H5Document::get_width() const {
    return truncate_to_int(viewport_.width);
}

int H5Document::get_viewport_height() const {
    return truncate_to_int(viewport_.height);
}

}  // namespace orvane
