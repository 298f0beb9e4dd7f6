// The document's life cycle, and its focus, hover and visibility.
#include "core/html/document/H5Document.h"

#include <algorithm>

#include "common/public/Profiler.h"
#include "core/helper/services/Container.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/document/FontCache.h"
#include "core/html/document/SheetQueue.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/window/H5Window.h"
#include "core/script/ElementEvent.h"
#include "platform/clock.h"

namespace orvane {

H5Document::H5Document(H5Window& window)
    : container_(window),
      window_(&window),
      style_sheet_(std::make_unique<H5StyleSheet>()),
      sheet_queue_(std::make_unique<SheetQueue>()),
      fonts_(std::make_unique<FontCache>(window)) {
    // performance.now() counts from the first reading of this clock.
    get_elapsed_seconds();
}

H5Document::~H5Document() {
    // Elements point into the style sheet and the font cache.
    end_frame_tasks_.clear();
    // The root is declared before the style sheet and the font cache, and members are destroyed in
    // reverse order, so without this reset both would be gone before the tree.
    root_.reset();
    if (Container* services = Container::get()) {
        services->sigOnEnterBackground.disconnect(background_listener_id_);
        services->sigOnEnterForeground.disconnect(foreground_listener_id_);
    }
}

void H5Document::close() {
    window_ = nullptr;
    // The cache object itself stays, so records that elements refer to remain readable, now with a
    // handle of 0.
    fonts_->release_fonts();
}

void H5Document::set_meta(Atom name, std::string_view value) {
    meta_[name] = value;
}

const std::string* H5Document::find_meta(Atom name) const {
    const auto entry = meta_.find(name);
    // The pointer leads into the map's own node: adding other names leaves it valid, and setting
    // the same name again changes the string behind it.
    return entry == meta_.end() ? nullptr : &entry->second;
}

// Tells the loser, then the gainer, and moves the focus last. Handlers may call this again while
// it runs, so strong references keep both elements and the document alive, and focus_notices_
// records who is already being told.
void H5Document::change_focus_element(H5Element* element) {
    const ObjectPtr<H5Element> loser = focus_element_.lock();
    const ObjectPtr<H5Element> gainer(element);
    if (loser == gainer) return;

    const ObjectPtr<H5Document> self(this);
    // A nested call removes just its own entries. If the blur handler of A focuses B, the nested
    // call starts at size 1, is refused a second blur notice for A, adds B to reach 2, and cuts
    // back to 1.
    const size_t outer_notices = focus_notices_.size();
    if (begin_focus_notice(loser.get(), false)) {
        loser->fire_onblur();
        loser->fire_onfocusout();
    }
    // A handler of the loser's may already have given the focus to the same element.
    const bool gained_meanwhile = gainer && focus_element_.get() == gainer.get();
    if (!gained_meanwhile && begin_focus_notice(gainer.get(), true)) {
        gainer->fire_onfocus();
        gainer->fire_onfocusin();
    }
    focus_notices_.resize(outer_notices);
    // Only now: the handlers above still see the old element as the active one.
    focus_element_ = gainer;
    // Each paints its caret by whether it has the focus.
    if (loser) loser->note_paint_change();
    if (gainer) gainer->note_paint_change();
}

bool H5Document::begin_focus_notice(const H5Element* element, bool gains) {
    const std::pair notice(element, gains);
    // Null is refused too, which is why the caller can use the element without a check of its own
    // once this returns true.
    if (!element || std::ranges::find(focus_notices_, notice) != focus_notices_.end()) return false;
    focus_notices_.push_back(notice);
    return true;
}

void H5Document::blur_element(H5Element& element) {
    // Without the comparison, blurring an element that lacks the focus would take it from the one
    // that has it.
    if (focus_element_.get() == &element) change_focus_element(nullptr);
}

bool H5Document::change_over_element(H5Element* element) {
    const ObjectPtr<H5Document> self(this);
    // The remembered hover position no longer holds once a press changes the hovered element.
    hover_settled_.reset();
    const ObjectPtr<H5Element> left = hover_element_.lock();
    const ObjectPtr<H5Element> entered(element);
    bool changed = false;
    std::string_view cursor;
    // The results are joined with |=, which does not short-circuit, so each handler runs even
    // after an earlier one reported a change.
    if (left && left != entered) changed |= left->fire_onmouseout(element);
    if (entered && left != entered) changed |= entered->fire_onmouseover(left.get());
    if (entered) hover_element_ = entered;
    // Read again from the weak pointer, since the handlers above may have changed or destroyed the
    // hovered element. With a null argument this activates the element that was hovered before.
    if (H5Element* hovered = hover_element_.get()) changed |= hovered->activate();
    if (entered && left != entered && entered->as_tag()) cursor = entered->as_tag()->get_cursor();
    show_cursor(cursor);
    return changed;
}

void H5Document::show_cursor(std::string_view name) {
    container_.set_cursor(name.empty() ? "auto" : name);
}

void H5Document::set_active_element(H5Element* element) {
    active_element_ = element;
}

void H5Document::watch_visibility() {
    // The signals can outlive the document, so the listener holds it weakly; the lock then keeps
    // it alive while its handlers run. The outer lambda makes one listener for each direction.
    const auto listener = [weak = WeakPtr<H5Document>(this)](bool hidden) {
        return [weak, hidden] {
            if (const ObjectPtr<H5Document> document = weak.lock()) document->change_visibility(hidden);
        };
    };
    Container& services = Container::instance();
    // The ids are kept because the destructor needs them to disconnect.
    background_listener_id_ = services.sigOnEnterBackground.connect(listener(true));
    foreground_listener_id_ = services.sigOnEnterForeground.connect(listener(false));
}

void H5Document::change_visibility(bool hidden) {
    OV_PROFILE_ZONE("orvane::H5Document::fire_onvisibilitychange");
    // Set before the event goes out, so that a handler asking is_hidden() gets the new state.
    hidden_ = hidden;
    dispatch_event("onvisibilitychange", *make_event<ElementEvent>(nullptr, hidden ? "hidden" : "visible"));
}

}  // namespace orvane
