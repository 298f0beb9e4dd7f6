// The page window: it owns one page at a time, with its document, script state, location and timers. It is
// the page's global object, and the container through which the document reaches the host. Host thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "common/public/Signal.h"
#include "common/public/km_object.h"
#include "core/helper/profiling/FrameStat.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/window/input_types.h"
#include "core/script/EventTarget.h"
#include "core/script/ScriptExternal.h"

namespace orvane {

class H5BrowserLocation;
class H5Devtools;
class H5Document;
class H5Gamepad;
class H5OpenerWindow;
class IKMDraw;
class IKMWindow;
struct Gamepad;
struct GamepadReading;
struct TouchPoint;
struct DecodeOptions;

// What the page's requests carry, and what the page has asked of the network service.
struct NetConfig {
    std::string user_agent;
    std::string referer;
    std::string encoding_mode;
    uint32_t protocol_version = 0;
    uint32_t thread_mode = 0;
    double timeout = 1.0;  // The polling budget of a tick, in milliseconds.
    bool enable_poll = false;
};

struct Requester {
    std::string user_agent;
    std::string referer;
};

// Switches from the page's URL and the environment.
struct DebugSettings {
    bool show_profiler = false;
    bool repeats_records = true;  // A paint takes the records of unchanged subtrees from the last frame.
    bool force_sync = false;      // Images load synchronously.
    int image_load_delay_ms = 0;
};

struct WindowStats {
    static constexpr uint32_t kSamples = 300;

    FrameStat timers{kSamples};  // Only the oldest window gets these.
    FrameStat paint{kSamples};
    FrameStat draw{kSamples};  // Inside the draw interface; measured only while the profiler is shown.
};

// Kept: the page would paint what it painted last, and the caller still holds that.
enum class PaintResult { NoDocument = -1, Skipped = 0, Painted = 1, Kept = 2 };

class H5Window final : public EventTarget, public H5DocumentContainer, public ExternalOwner {
public:
    OV_SCRIPT_CLASS(H5Window);

    // For find_window(): the oldest window.
    static constexpr uint32_t kAnyWindow = UINT32_MAX;

    H5Window();
    ~H5Window() override;
    // Letting go of the last reference unloads the page first.
    bool release() override;

    // Both give null when nothing matches.
    static H5Window* find_window(uint32_t window_id);
    // Who a request for this window id comes from; the defaults when there is no such window. Any thread.
    static Requester find_requester(uint32_t window_id);
    static H5Window* find_by_script_state(JSContext* ctx);

    // ---- The host ----

    void set_host_window(uint32_t window_id, uint32_t width, uint32_t height);
    // Both must stay alive until unload() has returned. Null detaches them, or, from inside an unload, lets
    // the unload finish with them first and then loads nothing more.
    void attach_host(IKMDraw* draw, IKMWindow* host_window);
    IKMDraw* get_draw() const { return draw_; }
    IKMWindow* get_host_window() const { return host_window_; }
    uint32_t get_window_id() const override { return window_id_; }
    void set_opener_id(uint32_t window_id) { opener_id_ = window_id; }
    // Makes `opener_id` the opener of the page in the host's window `window_id` and of the next one made
    // there, since the host may load the opened page while it answers or only afterwards.
    static void set_opener_of(uint32_t window_id, uint32_t opener_id);
    // The host has destroyed its window `window_id`: a later one of that id was opened by no one.
    static void forget_opener_of(uint32_t window_id);

    // The page hears of either change two plug-in ticks later.
    void update_resolution(uint32_t width, uint32_t height);
    void set_screen_size(uint32_t width, uint32_t height);

    // ---- Loading ----

    // Starts a load. The present page stays until the data, or the failure, arrives.
    void LoadDocument1(Uri uri);
    // Builds the page at once, and emits neither load signal.
    void load_page_from_data(std::string_view bytes, std::string_view url);
    // Fires the page's last events and tears it down. The window can be loaded again.
    void unload();
    bool is_unloading() const { return unloading_; }

    // ---- The page. Document, script state and `external` are null while there is none. ----

    H5Document* get_document() const { return document_.get(); }
    script::ScriptState* get_script_state() override { return script_state_.get(); }
    JSContext* get_script_context() const;
    ScriptExternal* get_external() const { return external_.get(); }
    H5BrowserLocation& get_location() const { return *location_; }
    uint32_t get_target_api() const { return target_api_; }
    const NetConfig& net_config() const { return net_config_; }
    const DebugSettings& debug_settings() const { return debug_settings_; }
    // Off, every paint walks and records the whole tree, as a reference for the paint that takes records
    // again.
    void set_repeats_records(bool repeats) { debug_settings_.repeats_records = repeats; }
    // How often an image element's source changed, over the window's life.
    uint32_t get_image_source_changes() const { return image_source_changes_; }
    void count_image_source_change() { ++image_source_changes_; }

    // Wraps `action(window, arguments...)` for a later call, which does nothing once the present page is
    // gone.
    template <class Action>
    auto for_this_page(Action action) {
        return [weak = WeakPtr<H5Window>(this), page = page_serial_, action](auto&&... arguments) {
            const ObjectPtr<H5Window> window = weak.lock();
            if (window && window->page_serial_ == page) action(*window, arguments...);
        };
    }

    // ---- The frame ----

    // Script jobs, the document's update, the load events, then animation and layout.
    void tick(float dt);
    // `may_keep` says that the draw interface still holds the last paint, which the page may then keep.
    PaintResult Paint(PaintTarget target, bool may_keep = false);
    // Nothing that the page shows can have changed since its last paint.
    bool keeps_last_paint() const;
    const WindowStats& get_stats() const { return stats_; }

    // ---- Developer tools ----

    // Makes the window's client, unless it has one: a second address changes nothing.
    void start_devtools(std::string_view address);
    H5Devtools* devtools() const { return devtools_.get(); }
    // From the end of this frame on, calls of the page's script functions open profiler zones, or stop.
    void set_js_hook(bool on);
    void add_timer_time(uint64_t clock_ticks) { stats_.timers.add(clock_ticks); }

    // ---- Events ----

    // Dispatches at the window under `key`, such as "onload". True when a listener stopped the event.
    bool fire_event(const char* key, ElementEvent& event);
    // The same with a new plain event.
    bool fire_event(const char* key, std::string_view type);
    // Fires "message" at once, with this window as its source.
    void receive_message(std::string_view text);

    // ---- Input. Handlers run inside these calls. True when the page has used the input. ----

    // The bits of `buttons` were pressed or released.
    bool on_mouse_event(int x, int y, int wheel_vertical, int wheel_horizontal, uint32_t buttons,
                        bool pressed);
    // Takes all the points that are down.
    bool on_touch_event(std::span<const TouchPoint> points);
    bool on_key_event(int32_t key_code, uint8_t modifiers, bool down);
    // Goes to the element for which the host last showed its text input.
    TextEntryResult on_keyboard_input(std::string_view text, TextEntry entry);
    bool on_gamepad_event(const GamepadReading& reading);

    // ---- Timers. An id that this page was not given is ignored. ----

    uint32_t set_timeout(script::ScriptVar callback, uint32_t delay_ms);
    uint32_t set_interval(script::ScriptVar callback, uint32_t delay_ms);
    // Timeouts and intervals alike.
    void clear_timer(uint32_t id);
    uint32_t request_animation_frame(script::ScriptVar callback);
    void cancel_animation_frame(uint32_t id);

    // ---- The host's window. Without one these do nothing. ----

    void close();
    void alert(std::string_view message);
    bool confirm(std::string_view message);
    std::string prompt(std::string_view message, std::string_view default_text);
    void move_by(int dx, int dy);
    void move_to(int x, int y);
    void resize_by(int dw, int dh);
    void resize_to(int width, int height);
    void scroll_by(int dx, int dy);
    void scroll_to(int x, int y);

    // ---- H5DocumentContainer ----

    void create_font(std::string_view face, FontRecord& font) override;
    void delete_font(FontHandle font) override;
    float text_width(std::string_view text, FontHandle font) override;
    float char_width(char32_t character, FontHandle font) override;
    int points_to_pixels(int points) override;
    int get_default_font_size() override;
    std::string_view get_default_font_name() override;

    void push_clip_box(PaintTarget target, DrawId id, const ClipBox& clip) override;
    void pop_clip(PaintTarget target) override;
    void push_group(PaintTarget target, DrawId id, const Matrix2D& matrix, Size size) override;
    void pop_group(PaintTarget target) override;
    void push_layer(PaintTarget target, DrawId id, const Matrix2D& matrix, Size size) override;
    void pop_layer(PaintTarget target) override;
    void push_slot(PaintTarget target, DrawId id, const Matrix2D& matrix, const Handler& attachment,
                   const Rect& rect) override;
    void pop_slot(PaintTarget target) override;
    void draw_box_shadow(PaintTarget target, DrawId id, const Matrix2D& matrix,
                         const BoxShadowPaint& shadow) override;
    void draw_background(PaintTarget target, DrawId id, const Matrix2D& matrix,
                         const BackgroundPaint& background) override;
    void draw_borders(PaintTarget target, DrawId id, const Matrix2D& matrix, const BorderPaint& borders,
                      const Rect& box) override;
    void draw_image(PaintTarget target, DrawId id, const Matrix2D& matrix, const ImagePaint& image) override;
    void draw_text(PaintTarget target, DrawId id, const Matrix2D& matrix, std::string_view text,
                   const TextPaint& paint) override;
    void draw_line(PaintTarget target, DrawId id, const Matrix2D& matrix, const LinePaint& line) override;
    VectorDraw* vector_draw() override;
    RunStart start_run(uint32_t context) override;
    void end_run(RecordRun& run, const RunStart& start) override;
    bool repeat_run(RecordRun& run, uint32_t context) override;
    void note_unsteady() override;

    ObjectPtr<ImageHandler> load_image(std::string_view url, bool notify, H5Element* requester) override;
    ObjectPtr<ImageHandler> create_image_from_pixels(uint32_t width, uint32_t height, uint32_t flags,
                                                     std::span<const uint8_t> pixels) override;
    void update_image(ImageHandler* image, std::span<const uint8_t> pixels) override;
    ObjectPtr<SlotAttachment> create_slot_attachment(std::string_view name) override;
    Size get_image_size(ImageHandler* image) override;
    void load_resource(std::string_view url, H5Element* requester, ResourceCompletion completion) override;
    std::string resolve_url(std::string_view url) override;
    void open_link(std::string_view url, H5ElementTag& link) override;

    Rect get_client_rect() override;
    void get_media_features(H5MediaFeatures& features) override;
    const HostCapabilities& get_texture_formats() const override { return capabilities_; }
    void set_cursor(std::string_view name) override;
    bool show_input_method(H5ElementTag& element) override;
    bool hide_input_method() override;

    // ---- ExternalOwner ----

    void fire_onerror(ErrorEvent& event) override;
    void notify_script_error(bool from_page_code, std::string_view text) override;
    EventTarget& as_event_target() override { return *this; }
    void send_message_to_host(std::string_view text) override;
    void set_window_pass(bool pass) override;
    void set_window_priority(int priority) override;
    void set_share_resource(bool share) override { share_resource_ = share; }
    uint32_t get_drag_shake_threshold() const override { return drag_shake_threshold_; }
    void set_drag_shake_threshold(uint32_t pixels) override { drag_shake_threshold_ = pixels; }
    ObjectPtr<Handler> preload_image(std::string_view address,
                                     std::function<void(Handler&)> on_settled) override;
    bool change_focus_element(script::ScriptBinding& object) override;
    bool change_over_element(script::ScriptBinding& object) override;

    // ---- Signals, in the order of a page's life ----

    Signal<H5Window*, const std::string& /*url*/, int /*code*/> on_load_started;
    Signal<H5Window*, script::ScriptState*> on_script_created;
    // Of a load by URL, failed or not; the code is 0 on success.
    Signal<H5Window*, const std::string& /*url*/, int /*code*/> on_load_finished;
    Signal<> on_styles_applied;
    Signal<H5Window*> on_loaded;  // After "load".
    Signal<std::string_view> on_script_error;
    // Before the page sees the input, which it does in any case.
    Signal<H5Window*, const MouseRecord&, bool& /*handled*/> on_mouse;
    Signal<> on_unloading;  // After "unload".
    Signal<H5Window*, script::ScriptState*> on_script_closing;
    Signal<> on_unloaded;

private:
    struct ClosedPage;

    struct Timer {
        script::ScriptVar callback;
        bool repeats;
    };

    // The elements that wait for an image in flight.
    struct ImageWaiters {
        WeakPtr<ImageHandler> image;
        int connection = kNotConnected;                   // To the image's `on_settled`.
        std::map<uint32_t, WeakPtr<H5Element>> elements;  // By object id.
    };

    // Decides which frames are drawn when the host throttles painting.
    class RepaintSchedule {
    public:
        // Above 1: every nth frame. 1: soon after a change. -1: only changed frames. Else every frame.
        int32_t interval = 0;

        void note_update(uint32_t frame, bool changed);
        bool is_due(uint32_t frame) const;

    private:
        uint32_t repaint_frame_ = 0;
        uint32_t changed_run_ = 0;
        bool last_update_changed_ = false;
    };

    void read_debug_settings(const Uri& uri);
    void on_document_loaded(const DataStream* data, const std::string& url, int code);
    // The host has detached this page, or wants it gone: it builds nothing more.
    bool is_left_by_host() const;
    void load_document(const DataStream& data, std::string_view url);
    void show_error_page(std::string_view url);
    void close_page();

    ObjectPtr<ImageHandler> find_or_create_image(const std::string& address, const H5Element* requester);
    DecodeOptions decode_options() const;
    bool load_image_now(ImageHandler& image);
    void start_image_load(ImageHandler& image);
    ImageWaiters& ensure_image_waiters(ImageHandler& image);
    ImageWaiters take_image_waiters(uint32_t image_id);
    void notify_image_waiters(uint32_t image_id, bool success);
    // Reports an image that settled at once: at the end of the frame, or while the page loads, once its
    // waiting scripts have run.
    void notify_later(H5Element* element, const ImageHandler& image, bool success);
    void forget_image_waiters();
    void release_page();

    void set_request_text(std::string NetConfig::*which, std::string_view text);
    template <auto Setting, auto Apply>
    static void bind_net_setting(script::ClassBuilder<H5Window>& members, std::string_view name);
    void setup_script();
    void define_globals(JSContext* ctx);
    // The panel of timing statistics over the page, while the debug settings ask for it.
    void draw_profiler(PaintTarget target);
    void leave_script_state();
    script::ScriptBinding* get_opener();

    void fire_load_events(H5Document& document);
    void paint_document(PaintTarget target);
    void fire_after_two_ticks(const char* key, const char* type);

    bool process_mouse(const MouseRecord& mouse);
    bool route_hover(H5Document& document, const MouseRecord& mouse, bool moved);
    bool route_press(H5Document& document, const MouseRecord& mouse);
    bool route_release(H5Document& document, const MouseRecord& mouse);
    void scroll_with_stick(H5Document& document);
    ObjectPtr<H5Gamepad> script_gamepad(Gamepad& gamepad);
    void watch_gamepads();
    void unwatch_gamepads();
    void on_gamepad_disconnected(Gamepad& gamepad);

    uint32_t add_timer(script::ScriptVar callback, uint32_t delay_ms, bool repeats);
    void run_timer(uint32_t id);
    void clear_all_timers();

    template <auto Operation, class... Arguments>
    void forward_draw(const Arguments&... arguments);

    IKMDraw* draw_ = nullptr;
    IKMWindow* host_window_ = nullptr;
    HostCapabilities capabilities_;
    uint32_t window_id_ = 0;  // The host's id; it also owns the window's assets.
    uint32_t opener_id_ = 0;
    SizeOf<uint32_t> inner_size_;
    SizeOf<uint32_t> screen_size_;

    ObjectPtr<H5BrowserLocation> location_;
    ObjectPtr<H5Document> document_;
    std::unique_ptr<script::ScriptState> script_state_;
    ObjectPtr<ScriptExternal> external_;
    ObjectPtr<H5OpenerWindow> opener_;
    uint32_t page_serial_ = 0;    // Counts teardowns.
    uint32_t pending_loads_ = 0;  // Images, sheets and scripts in flight; "load" waits for them.
    uint32_t image_source_changes_ = 0;
    std::map<uint32_t, ImageWaiters> resource_waiters_;  // By the image's object id.
    bool dom_content_loaded_fired_ = false;
    bool unloading_ = false;
    bool host_leaving_ = false;  // Detached during the unload.
    // The document of the last paint, and the activity counted before it.
    const H5Document* painted_document_ = nullptr;
    uint64_t painted_activity_ = 0;

    std::string ext_config_;
    NetConfig net_config_;
    DebugSettings debug_settings_;
    uint32_t target_api_ = 1;
    bool share_resource_ = false;  // Images go into the table that all windows share.

    std::map<uint32_t, Timer> timers_;
    std::set<uint32_t> animation_frames_;

    uint32_t frame_count_ = 0;
    RepaintSchedule repaint_;
    WindowStats stats_;
    ObjectPtr<H5Devtools> devtools_;
    uint64_t draw_time_ = 0;  // Clock ticks spent in the draw interface during this paint.

    std::map<const Gamepad*, ObjectPtr<H5Gamepad>> gamepads_;  // Those that the page has met.
    int gamepad_listener_id_ = kNotConnected;
    Point stick_;  // 0 inside the dead zone.
    MouseRecord mouse_;
    Point press_position_;
    WeakPtr<H5ElementTag> input_method_holder_;  // Where the host's text goes.
    uint32_t drag_shake_threshold_ = 0;
    bool drag_moved_ = false;  // The window moved since the last press, so the release is no click.
};

}  // namespace orvane
