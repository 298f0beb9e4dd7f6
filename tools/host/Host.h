// What a game would be to the engine: it starts the plug-in, owns the windows, answers the callbacks and
// drives the frames. The callbacks carry no context, so there is one Host at a time.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "InputScript.h"
#include "Options.h"
#include "Painter.h"
#include "orvane/orvane.h"

namespace host {

inline constexpr int kFramesPerSecond = 60;

struct Window {
    uint32_t id;
    OvWindow* handle;
    Frame frame;  // The last one submitted.
    bool loaded = false;
    bool closing = false;
};

class Host {
public:
    // Starts the engine and the load of the options' page. Throws UsageError for a bad input file.
    explicit Host(const Options& options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host& current() { return *current_; }

    void run_frame();

    Window& main_window() { return windows_.front(); }
    Window& window(uint32_t id);
    Window& open_window(const char* url);
    void resize_main_window(uint32_t width, uint32_t height);

    // Draws the main window's last frame. Throws UsageError when the file cannot be written.
    void save_screenshot(const std::string& path);

    // Prints one line of the log, as "[label] text". Any thread.
    void print(std::string_view label, std::string_view text);

    // Runs `answer` at the start of the next frame, as a game whose assets take a while would.
    void answer_next_frame(std::function<void()> answer) { answers_.push_back(std::move(answer)); }

    bool is_loading_in_background();
    // The page closed its window, or logged what --until waits for.
    bool should_stop() { return main_window().closing || saw_final_line_; }

    const Options& options;
    InputScript input;
    Resources resources;
    std::optional<std::string> clipboard;  // Private to this process; starts out without text.
    int frames_since_submission = 0;
    bool failed = false;

private:
    inline static Host* current_ = nullptr;

    std::list<Window> windows_;
    std::vector<std::function<void()>> answers_;
    // Has no page, which makes reading the engine's task count through it cheap.
    OvWindow* probe_ = nullptr;
    uint32_t last_window_id_ = 0;
    uint32_t main_width_ = options.width;
    uint32_t main_height_ = options.height;
    int frames_before_input_ = 3;  // From the page's arrival; by then it has had "load" and been painted.
    std::atomic<bool> saw_final_line_ = false;
};

// Each of these fills in one topic of the callback table.
void add_core_callbacks(OvHostCallbacks& callbacks);
void add_window_callbacks(OvHostCallbacks& callbacks);
void add_font_callbacks(OvHostCallbacks& callbacks);
void add_texture_callbacks(OvHostCallbacks& callbacks);
void add_slot_callbacks(OvHostCallbacks& callbacks);
void add_text_input_callbacks(OvHostCallbacks& callbacks);
void add_data_url_callbacks(OvHostCallbacks& callbacks);
// Registers the canvas callbacks, before the first window.
void add_vector_callbacks();

}  // namespace host
