/*
 * Runs a page in the engine, frame by frame, and keeps what the callbacks report. The constructor
 * registers the callbacks, starts the engine and opens the page; run_frame then advances input,
 * engine and windows by one step, and the destructor takes everything down in reverse. current_ is
 * set before the engine starts and cleared after it shuts down, since callbacks can arrive at both
 * ends.
 */
#include "Host.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace host {

Host::Host(const Options& options) : options(options), input(options.input) {
    current_ = this;
    OvHostCallbacks callbacks{};
    add_core_callbacks(callbacks);
    add_window_callbacks(callbacks);
    add_font_callbacks(callbacks);
    add_texture_callbacks(callbacks);
    add_slot_callbacks(callbacks);
    add_text_input_callbacks(callbacks);
    OvInitPlugin(&callbacks, options.writable_path.c_str());
    add_vector_callbacks();

    // Gets no page and is not in windows_, so run_frame leaves it alone. Its id is far above those
    // that open_window counts up from 1.
    probe_ = OvCreateWindow(UINT32_MAX - 1);
    open_window(options.url.c_str());
}

Host::~Host() {
    // A closing page still runs script, which may call back about any window.
    for (Window& window : windows_) OvDestroyWindow(window.handle);
    OvDestroyWindow(probe_);
    OvShutdownPlugin();
    current_ = nullptr;
}

Window& Host::open_window(const char* url) {
    const uint32_t id = ++last_window_id_;
    Window& window = windows_.emplace_back(Window{id, OvCreateWindow(id)});
    OvSetResolution(window.handle, options.width, options.height);
    OvLoadUrl(window.handle, url);
    OvSetScreenSize(window.handle, options.width, options.height);
    return window;
}

void Host::resize_main_window(uint32_t width, uint32_t height) {
    // Kept for save_screenshot, which makes its image this large.
    main_width_ = width;
    main_height_ = height;
    OvSetResolution(main_window().handle, width, height);
    OvUpdateResolution(main_window().handle, width, height);
}

Window& Host::window(uint32_t id) {
    // The id must belong to a window that is still in the list, as the result is dereferenced at
    // once.
    return *std::ranges::find(windows_, id, &Window::id);
}

void Host::run_frame() {
    constexpr float kStep = 1.0f / kFramesPerSecond;
    ++frames_since_submission;
    if (frames_before_input_ > 0) {
        // `loaded` counts as 0 or 1, so the wait begins only once the page has loaded. From 3,
        // three loaded frames pass and input starts on the fourth.
        frames_before_input_ -= main_window().loaded;
    } else {
        input.play_frame(*this);
    }
    OvFrameStart();
    // Emptied first, so that answers added while these run wait for the next frame.
    for (const auto& answer : std::exchange(answers_, {})) answer();
    OvTickPlugin(kStep);
    for (Window& window : windows_) {
        OvUpdateWindow(window.handle, kStep);
        OvPaintWindow(window.handle);
    }
    // Windows that asked to be closed go here, where none of their script is running.
    for (auto window = std::next(windows_.begin()); window != windows_.end();) {
        if (window->closing) OvDestroyWindow(window->handle);
        window = window->closing ? windows_.erase(window) : std::next(window);
    }
}

bool Host::is_loading_in_background() {
    OvUpdateMemory(probe_);
    return OvGetWindowInfo(probe_)->worker_task_count > 0;
}

void Host::save_screenshot(const std::string& path) {
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(main_width_),
                                                     static_cast<int>(main_height_)));
    const Context cr(cairo_create(surface.get()));
    set_color(cr.get(), {255, 255, 255, 255});
    cairo_paint(cr.get());
    Painter(cr.get(), resources).paint(main_window().frame);

    // A Cairo context keeps its first error, so one check here covers all the painting above.
    cairo_status_t status = cairo_status(cr.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw UsageError("cannot write " + path + ": " + cairo_status_to_string(status));
    }
}

void Host::print(std::string_view label, std::string_view text) {
    const std::string line = "[" + std::string(label) + "] " + std::string(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    // Input sees each line without its label, as does the search for the final line.
    input.note_log(text);
    if (!options.until.empty() && text.find(options.until) != text.npos) saw_final_line_ = true;
}

}  // namespace host
