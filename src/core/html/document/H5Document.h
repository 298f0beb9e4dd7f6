// The document of one page: its element tree, its style sheet, and the state that its elements share. The
// page window owns it and drives it once a frame; elements refer to it weakly. Host thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/public/Atom.h"
#include "common/public/Signal.h"
#include "common/public/km_object.h"
#include "core/html/css/H5CssLength.h"
#include "core/html/css/H5MediaQuery.h"
#include "core/html/css/IStyleSheetOwner.h"
#include "core/html/document/paint_types.h"
#include "core/script/EventTarget.h"

namespace orvane {

class DataStream;
class ElementEvent;
class FontCache;
class H5DocumentContainer;
class H5Element;
class H5ElementScript;
class H5ElementTag;
class H5StyleSheet;
class H5Window;
class SheetQueue;
struct SheetRecord;
struct TouchPoint;

class H5Document final : public EventTarget, public IStyleSheetOwner {
public:
    OV_SCRIPT_CLASS(H5Document);

    using ElementList = std::vector<ObjectPtr<H5Element>>;

    // The window owns the document and outlives it.
    explicit H5Document(H5Window& window);
    ~H5Document() override;

    H5DocumentContainer& container() const { return container_; }
    // The window that shows this page; null once the page has been closed.
    H5Window* get_window() const { return window_; }
    // Gives the fonts back to the host; the document may linger for the rest of the host's call.
    void close();

    // ---- Loading ----

    // Builds the tree from a compiled document or from HTML text, styles it and starts its resources.
    void load(const DataStream& data, const H5StyleSheet& default_sheet, std::string_view url);
    // Builds another page's tree for the side effects alone. Identical contents are built only once.
    void import_document(const DataStream& data, std::string_view url);
    // True once the body has received "load".
    bool is_loaded() const { return loaded_; }
    // True while a loaded tree is being built, when a cascade of part of it would be done again.
    bool is_building_tree() const { return building_tree_; }
    void fire_load();

    // The attributes of all meta elements, by name; a later value replaces an earlier one.
    void set_meta(Atom name, std::string_view value);
    const std::string* find_meta(Atom name) const;

    // ---- Making nodes ----

    // Never null: a tag without a class of its own gives a plain tag element.
    ObjectPtr<H5Element> createElement(std::string_view tag);
    ObjectPtr<H5Element> createTextNode(std::string_view text);
    ObjectPtr<H5Element> createComment(std::string_view text);
    ObjectPtr<H5Element> createDocumentFragment();
    // Null unless `type` is "Event".
    ObjectPtr<ElementEvent> createEvent(std::string_view type);

    // ---- The tree ----

    H5ElementTag* get_root() const { return root_.get(); }
    // The body element made last; when that one is gone, the root's body child.
    H5ElementTag* get_body() const;
    // The first of the root's children when it has exactly two.
    H5Element* get_head() const;

    // The root and what hangs below it; an element made for the page but not attached is not in it.
    bool holds(const H5Element& element) const;
    // For an element that has just been attached: enters its subtree's ids and styles it.
    void register_subtree(H5Element& element);
    // Ids are entered only for elements that the page holds. Several may share one: the one entered last is
    // found, and when it leaves or is renamed, the one entered before it.
    void insert_id(std::string_view id, H5Element& element);
    // Moves the element's entry from `old_id` to `new_id`.
    void update_id(std::string_view old_id, std::string_view new_id, H5Element& element);
    // Leaves the entries of other elements under the same id alone.
    void erase_id(std::string_view id, const H5Element& element);
    H5Element* get_element_by_id(std::string_view id) const;

    // Descendants come before their ancestors. A class name must equal the whole attribute.
    static ElementList get_elements_by_class_name(H5Element& root, std::string_view name, bool include_root);
    static ElementList get_elements_by_tag_name(H5Element& root, std::string_view name, bool include_root);
    // A selector list is tried piece by piece, so results are grouped by piece, not in document order.
    ObjectPtr<H5Element> querySelector(std::string_view selectors);
    ElementList querySelectorAll(std::string_view selectors);

    // The topmost element at a point of the window, as of the last paint.
    H5ElementTag* element_from_point(int x, int y);
    bool has_element_at(int x, int y) { return element_from_point(x, y) != nullptr; }

    // MutationKind bits that some observer has asked for. They are never cleared.
    void add_mutation_interest(uint8_t kinds) { mutation_interest_ |= kinds; }
    bool has_mutation_interest(uint8_t kinds = 0xFF) const { return (mutation_interest_ & kinds) != 0; }

    // ---- Style sheets ----

    H5StyleSheet& style_sheet() const { return *style_sheet_; }
    // Keeps a place for the sheet of the element with this serial; later sheets wait for it. A sheet that
    // `holds_paint` holds the page's first paints too, until it has arrived or failed.
    void add_sheet_order(uint32_t serial, bool holds_paint = false);
    // Asked for each paint that would be drawn: true while it is to wait for such sheets. The wait ends
    // for good with the first paint that it lets through, and after a bounded number of paints.
    bool holds_paint();
    // Hands in that sheet, applies every sheet that is no longer held back, and restyles the tree.
    void register_sheet(uint32_t serial, SheetRecord sheet);
    void add_media_query_list(const ObjectPtr<H5MediaQueryList>& list) override;
    const H5MediaFeatures& media_features() const { return media_features_; }

    // ---- Fonts and units ----

    // An empty or "inherit" family and a size of 0 mean the host's default. The record lives as long as the
    // document.
    const FontRecord& get_font(std::string_view family, uint32_t size, std::string_view weight,
                               std::string_view style, std::string_view decoration);
    // Asks the host for a web font, once for each URL.
    void add_font_face(std::string_view family, std::string_view url, std::string_view weight,
                       std::string_view style) override;
    // Whole pixels; `base` is what a percentage refers to. Physical and font-relative lengths are rewritten
    // in place as pixels.
    int to_pixels(H5CssLength& length, int font_size, int base = 0) const;
    int to_pixels(std::string_view text, int font_size, bool* is_percent = nullptr) const;
    void convert_media_length(H5CssLength& length) override;

    // ---- The frame ----

    // Runs the scripts that are ready, the end-of-frame tasks and the style update. True when the tree needed
    // an update.
    bool update(float dt);
    // The style update alone. Geometry queries call update_body(0, true) to get a fresh layout at once.
    bool update_body(float dt, bool with_animation);
    // Animations and layout; nothing unless an update has found work since the last call.
    void animate(float dt);
    // With `repeats`, subtrees that have not changed since the last paint may take its records again.
    void paint(PaintTarget target, bool repeats = false);
    // Puts a fixed element off to the second pass of the running paint.
    void defer_paint(H5ElementTag& element);
    size_t deferred_paint_count() const { return second_pass_.size(); }

    // Defers work to the next update. At most one task waits for each key and name; `key` is only compared.
    void add_end_frame_task(const void* key, std::string_view name, std::function<void()> callback);
    // Runs the waiting tasks. False when one of them closed the page.
    bool checkEndFrameTask();

    void add_pending_script(H5ElementScript& script);
    bool has_pending_scripts() const;
    // Runs `task` in the first update after which no script is pending, or else when the page loads, so that
    // the page's scripts can listen for what it reports.
    void after_pending_scripts(std::function<void()> task);

    // Evaluates the media query lists against the new size, and restyles the tree when a result changed.
    void set_viewport_size(float width, float height);
    // The host's text widths have changed: every text is measured again in the next update.
    void measure_text_again();
    int get_width() const;
    int get_viewport_height() const;

    // ---- Focus, hover and visibility ----

    H5Element* get_focus_element() const { return focus_element_.get(); }
    // Moves the focus to `element`, or takes it away when that is null.
    void change_focus_element(H5Element* element);
    // Drops the focus if `element` has it.
    void blur_element(H5Element& element);
    // The pointer presses on `element`, which becomes the hovered and active one; null leaves the hovered
    // element as it is. True when a hover or active state changed.
    bool change_over_element(H5Element* element);
    void set_active_element(H5Element* element);
    bool is_hidden() const { return hidden_; }

    // ---- The pointer, in window pixels. An action is offered to an element and then to each ancestor, until
    // one takes it. Handlers run, so the caller holds the document. ----

    // Hover states, the cursor, and the drag events of the elements that are passed over. Over nothing, and
    // outside the window, the hovered element gets "mouseout" but stays the hovered one.
    void update_hover(IntPoint pointer);
    // True when a hover or active state changed.
    bool mouse_leave();
    // Both are true when there was an element to tell.
    bool mouse_move(IntPoint pointer);
    bool mouse_down(IntPoint pointer, uint32_t buttons);
    // The element under the pointer becomes active and takes the focus. True when a state changed.
    bool press_at(IntPoint pointer);
    // A click that no element stops goes to the window. True when a click changed an active state, or when
    // a release that is no click was stopped.
    bool mouse_up(IntPoint pointer, uint32_t buttons, bool click);
    // Ends a press that was no click.
    void clear_active();
    // Drags or scrolls the nearest element that allows it. A step within the threshold starts no drag.
    bool drag_move(IntPoint pointer, Point movement, uint32_t shake_threshold, bool released);
    // True when an element scrolled.
    bool scroll_at_hover(float vertical, float horizontal);
    // Takes all the points that are down. True when any of them made an event.
    bool route_touches(std::span<const TouchPoint> points);

    Signal<> on_loaded;
    Signal<> on_unloading;
    Signal<> on_viewport_changed;
    Signal<PaintTarget> on_paint;  // Before each paint.

private:
    struct DragStep {
        IntPoint pointer;
        Point movement;
        bool started;
        bool released;
    };

    ObjectPtr<H5Element> build_from_stream(const DataStream& data, std::string_view source_name);
    void hover_at(IntPoint pointer);
    H5ElementTag* find_element_at(int x, int y);
    void restyle();
    // True when a list's result changed.
    bool evaluate_media_query_lists();
    // Matches every element against the rules again.
    void apply_rules();
    void insert_subtree_ids(H5Element& element);
    void enter_id(std::string_view id, H5Element& element);
    void on_web_font_loaded();
    H5ElementTag* attached_body() const;
    void run_pending_scripts();
    // Runs what the queue holds now; stops when a task closes the page.
    void run_tasks(std::vector<std::function<void()>>& queue);
    bool begin_focus_notice(const H5Element* element, bool gains);
    void show_cursor(std::string_view name);
    static bool drag_content(H5ElementTag& scrolled, const DragStep& step);
    bool drag_element(H5ElementTag& dragged, const DragStep& step);
    void watch_visibility();
    void change_visibility(bool hidden);

    H5DocumentContainer& container_;
    H5Window* window_;

    ObjectPtr<H5ElementTag> root_;
    WeakPtr<H5ElementTag> body_;
    // The elements entered under one id, in the order they were entered, and the place of each, so that a
    // page holding many namesakes enters and drops each of them in logarithmic time.
    struct IdEntries {
        struct Entry {
            const H5Element* element;  // the key of `places`, also once the element is gone
            WeakPtr<H5Element> weak;
        };
        std::map<uint64_t, Entry> in_order;
        std::map<const H5Element*, uint64_t> places;
    };
    std::map<std::string, IdEntries, std::less<>> id_map_;
    uint64_t id_entries_made_ = 0;
    std::map<Atom, std::string> meta_;
    std::set<size_t> imported_hashes_;
    uint8_t mutation_interest_ = 0;
    // A new tree is being built and given its attributes; the cascade of the whole tree follows anyway.
    bool building_tree_ = false;
    bool loaded_ = false;

    std::unique_ptr<H5StyleSheet> style_sheet_;
    std::unique_ptr<SheetQueue> sheet_queue_;
    int held_paints_ = 0;
    bool paint_released_ = false;
    std::set<ObjectPtr<H5MediaQueryList>> media_lists_;
    H5MediaFeatures media_features_;
    std::unique_ptr<FontCache> fonts_;
    std::set<std::string, std::less<>> requested_font_urls_;

    Size viewport_;
    bool layout_pending_ = false;  // Styles were updated, and animate() has not followed yet.
    std::deque<WeakPtr<H5ElementScript>> pending_scripts_;
    std::vector<std::function<void()>> after_scripts_tasks_;
    std::vector<std::function<void()>> end_frame_tasks_;
    std::set<std::pair<const void*, std::string>> end_frame_keys_;
    std::vector<WeakPtr<H5ElementTag>> second_pass_;  // The fixed elements of the last paint, bottom first.

    WeakPtr<H5Element> focus_element_;
    // Who is being told that it gains (true) or loses the focus; a handler must not have them told again.
    std::vector<std::pair<const H5Element*, bool>> focus_notices_;
    WeakPtr<H5Element> hover_element_;
    // When a hit test was made: the count of activity and of paints.
    struct Moment {
        uint64_t activity = 0;
        uint64_t paints = 0;
        friend bool operator==(const Moment&, const Moment&) = default;
    };
    // Where the hover was last worked out, while nothing has changed since.
    struct SettledHover {
        IntPoint pointer;
        Moment moment;
    };
    std::optional<SettledHover> hover_settled_;
    // The last hit test, while nothing has changed since.
    struct LastHit {
        IntPoint pointer;
        Moment moment;
        WeakPtr<H5ElementTag> element;
        bool found = false;
    };
    std::optional<LastHit> last_hit_;
    uint64_t paints_ = 0;
    WeakPtr<H5Element> active_element_;
    WeakPtr<H5Element> drag_source_;                          // Where the running drag began.
    std::map<int32_t, WeakPtr<H5ElementTag>> touch_targets_;  // By touch id.
    bool hidden_ = false;
    int background_listener_id_ = kNotConnected;
    int foreground_listener_id_ = kNotConnected;
};

}  // namespace orvane
