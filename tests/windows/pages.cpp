// Runs a test page the way orvane-host does for run_page.py, but through the loaded plug-in, and without
// drawing: every font is the fixed one, textures are only sizes, and the frames are not painted.
#include "pages.h"

#include "quiet_callbacks.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace loader {
namespace {

using Clock = std::chrono::steady_clock;

// Sets both the step the plug-in is told about and the pace at which run starts frames.
constexpr int kFramesPerSecond = 60;
constexpr float kFrameStep = 1.0f / kFramesPerSecond;
constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
// Lets a page try out its placeholder, as orvane-host does.
constexpr std::string_view kUnmountablePrefix = "missing";

// An empty `until` means that no log line ends the run. `seconds` is real time, measured by run,
// not a count of frames.
struct PageOptions {
    std::string url;
    double seconds = 60;
    std::string until;
};

// `closing` is only a request. The handle stays usable until run_frame or run_page destroys the
// window, so script that closes its own window can finish first.
struct Window {
    uint32_t id;
    OvWindow* handle;
    bool closing = false;
};

// All the state that the host callbacks need. They are lambdas without captures, so they reach it
// through g_runner.
struct Runner {
    Plugin& plugin;
    PageOptions options;
    // A list, because callbacks append windows while run_frame walks it and open_window holds a
    // reference; neither is disturbed by an insertion.
    std::list<Window> windows;
    uint32_t last_window_id = 0;
    std::map<int32_t, uint32_t> font_sizes;
    std::map<uint32_t, std::pair<int32_t, int32_t>> texture_sizes;
    std::map<uint32_t, std::string> attachments;
    std::vector<std::function<void()>> answers;  // Run at the start of the next frame.
    std::optional<std::string> clipboard;
    // Guards standard output, saw_final_line and the `closing` flags, so that print and
    // close_window may be called from a thread other than the one that runs frames.
    std::mutex print_lock;
    bool saw_final_line = false;
    bool failed = false;

    // Writes the whole line in one call and flushes it, so a program reading the output sees it at
    // once. The stop text is looked for in `text` alone: with `until` set to "host", the label
    // "[host]" does not end the run.
    void print(std::string_view label, std::string_view text) {
        const std::string line = "[" + std::string(label) + "] " + std::string(text) + "\n";
        const std::lock_guard lock(print_lock);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        if (!options.until.empty() && text.find(options.until) != text.npos) saw_final_line = true;
    }

    // An id that is not in the list, such as that of a window closed since, gives the first
    // window. That one always exists while frames run, because run_frame never erases it.
    Window& window(uint32_t id) {
        for (Window& window : windows) {
            if (window.id == id) return window;
        }
        return windows.front();
    }

    Window& open_window(const char* url) {
        // Braces evaluate from left to right, so the id is raised before OvCreateWindow reads it:
        // the first window is 1 in both places.
        Window& window =
            windows.emplace_back(Window{++last_window_id, plugin.OvCreateWindow(last_window_id)});
        plugin.OvSetResolution(window.handle, kWidth, kHeight);
        plugin.OvLoadUrl(window.handle, url);
        plugin.OvSetScreenSize(window.handle, kWidth, kHeight);
        return window;
    }

    // Only the first window ends the run by closing; windows opened from it come and go without
    // effect here.
    bool should_stop() {
        const std::lock_guard lock(print_lock);
        return windows.front().closing || saw_final_line;
    }

    void run_frame() {
        plugin.OvFrameStart();
        // The list is emptied before the answers run. An answer that makes script mount another
        // attachment then adds to a fresh list, for the next frame, and not to the one being
        // walked.
        for (const auto& answer : std::exchange(answers, {})) answer();
        plugin.OvTickPlugin(kFrameStep);
        // A window that script opens during this loop is appended to the list and so gets its
        // first update in the same pass.
        for (Window& window : windows) {
            plugin.OvUpdateWindow(window.handle, kFrameStep);
            plugin.OvPaintWindow(window.handle);
        }
        // Starts at the second window, since should_stop and window() need the first. Destroying
        // waits until the loop above is over, because close_window can be called from within a
        // window's own update.
        for (auto window = std::next(windows.begin()); window != windows.end();) {
            if (window->closing) plugin.OvDestroyWindow(window->handle);
            window = window->closing ? windows.erase(window) : std::next(window);
        }
    }
};

// Points to the local Runner of run_page from before OvInitPlugin until after OvShutdownPlugin, as
// the plug-in may call back during both.
Runner* g_runner = nullptr;

Runner& runner() {
    return *g_runner;
}

void add_core_callbacks(OvHostCallbacks& callbacks) {
    // Comes first, so that the assignments here and in the other add functions replace whatever it
    // sets.
    host::add_quiet_callbacks(callbacks);
    callbacks.log_message = [](int32_t, int32_t level, const char* text) {
        runner().print(host::log_label(level), text);
    };
    // Only marks the run as failed. The page keeps running, and run_page returns 1 at the end.
    callbacks.script_error = [](uint32_t, uint32_t, const char*) { runner().failed = true; };
    // Code 0 is success. A failed load in any window, not just the first, makes the run fail.
    callbacks.page_loaded = [](uint32_t, const char* url, int32_t code) {
        if (code == 0) return;
        runner().failed = true;
        runner().print("error", "load failed with code " + std::to_string(code) + ": " + url);
    };
    // The mask has one bit for each format, at the position of its enum value. Only RGBA8 is
    // offered.
    callbacks.query_texture_formats = [](OvCapabilities* out) {
        *out = OvCapabilities{.texture_formats = 1u << OV_TEXTURE_RGBA8};
    };
    callbacks.submit_frame = [](uint32_t) {};
}

void add_window_callbacks(OvHostCallbacks& callbacks) {
    // The new window is created and starts to load inside the callback, so its id can be returned
    // to the caller.
    callbacks.open_url = [](uint32_t, const char* url) -> int64_t {
        runner().print("host", std::string("open_url ") + url);
        return runner().open_window(url).id;
    };
    callbacks.close_window = [](uint32_t window_id) {
        runner().print("host", "close_window " + std::to_string(window_id));
        // Taken only after print has returned: print locks the same mutex, which is not recursive,
        // so holding it earlier would deadlock.
        const std::lock_guard lock(runner().print_lock);
        runner().window(window_id).closing = true;
    };
    callbacks.window_notify = [](uint32_t) -> int64_t { return 0; };
    callbacks.external_message = [](uint32_t, const char* text) {
        runner().print("host", std::string("external_message ") + text);
    };
    callbacks.rpc_post = [](const char* text) { runner().print("host", std::string("rpc_post ") + text); };
    callbacks.alert = [](uint32_t, const char* text) {
        runner().print("host", std::string("alert ") + text);
    };
    // There is nobody to ask, so every question is answered with yes and the script goes on.
    callbacks.confirm = [](uint32_t, const char* text) {
        runner().print("host", std::string("confirm ") + text);
        return true;
    };
    callbacks.show_modal = [](uint32_t, bool modal) {
        runner().print("host", std::string("show_modal ") + (modal ? "true" : "false"));
    };
    callbacks.set_cursor = [](uint32_t, const char* cursor) {
        runner().print("host", std::string("set_cursor ") + cursor);
    };
    callbacks.set_window_pass = [](uint32_t, uint32_t) {};
    callbacks.set_window_priority = [](uint32_t, int32_t) {};
    callbacks.move_by = [](uint32_t, int32_t, int32_t) {};
    callbacks.move_to = [](uint32_t, int32_t, int32_t) {};
    callbacks.resize_by = [](uint32_t, int32_t, int32_t) {};
    callbacks.resize_to = [](uint32_t, int32_t, int32_t) {};
    callbacks.scroll_by = [](uint32_t, int32_t, int32_t) {};
    callbacks.scroll_to = [](uint32_t, int32_t, int32_t) {};
}

// Each character is half the font size wide and a line is the font size high, as in orvane-host's
// fixed font.
void add_font_callbacks(OvHostCallbacks& callbacks) {
    // Size 16 gives height 16, descent 16 / 5 = 3 and baseline 13, so baseline and descent always
    // add up to the height. Handles count up from 1 and are not reused after delete_font.
    callbacks.create_font = [](uint32_t, const char*, uint32_t size, uint32_t, uint32_t, uint32_t,
                               OvFontMetrics* metrics) {
        static int32_t last_handle = 0;
        const auto height = static_cast<int16_t>(size);
        const auto descent = static_cast<int16_t>(height / 5);
        *metrics = OvFontMetrics{height, static_cast<int16_t>(height - descent), descent, {}};
        runner().font_sizes[++last_handle] = size;
        return last_handle;
    };
    callbacks.delete_font = [](uint32_t, int32_t font) { runner().font_sizes.erase(font); };
    // An unknown or deleted font measures 0; the same holds for text_width.
    callbacks.char_width = [](uint32_t, uint32_t, int32_t font) {
        const auto found = runner().font_sizes.find(font);
        return found == runner().font_sizes.end() ? 0.0f : found->second / 2.0f;
    };
    callbacks.text_width = [](uint32_t, const char* text, uint32_t length, uint32_t, int32_t font) {
        const auto found = runner().font_sizes.find(font);
        if (found == runner().font_sizes.end()) return 0.0f;
        // Counts the characters of the UTF-8 text: every byte that does not continue one.
        uint32_t characters = 0;
        // The test is true for ASCII and for lead bytes. "é" is C3 A9: C3 & C0 is C0 and counts,
        // A9 & C0 is 80 and does not, so at size 16 it is 8 wide, not 16.
        for (uint32_t i = 0; i < length; ++i) characters += (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80;
        return characters * (found->second / 2.0f);
    };
    callbacks.points_to_pixels = [](int32_t points) {
        // An inch is 96 pixels or 72 points, so 12 points give 16 pixels. The product is 64 bits
        // wide so that it cannot overflow, and the division drops the fraction: 10 points give 13.
        return static_cast<int32_t>(int64_t{points} * 96 / 72);
    };
}

void add_texture_callbacks(OvHostCallbacks& callbacks) {
    callbacks.create_texture = [](uint32_t, const char*, uint32_t id, uint32_t width, uint32_t height,
                                  uint32_t, uint32_t, const void*, uint32_t) {
        runner().texture_sizes[id] = {static_cast<int32_t>(width), static_cast<int32_t>(height)};
    };
    callbacks.update_texture = [](uint32_t, uint32_t, uint32_t, const void*, int32_t) {};
    // Writes width and height into two consecutive integers. An id that was never created, or was
    // released, has size 0 by 0.
    callbacks.get_texture_size = [](uint32_t, uint32_t id, int32_t* size) {
        const auto found = runner().texture_sizes.find(id);
        size[0] = found == runner().texture_sizes.end() ? 0 : found->second.first;
        size[1] = found == runner().texture_sizes.end() ? 0 : found->second.second;
    };
    callbacks.release_texture = [](uint32_t, uint32_t id) { runner().texture_sizes.erase(id); };
    // Canvases are not drawn here, so there is no picture to encode.
    callbacks.to_data_url = [](uint32_t, uint32_t, const char*) { return "data:,"; };
    // Nothing to free, since to_data_url returns a string literal.
    callbacks.free_data_url = [](uint32_t, uint32_t, const char*) {};
}

void add_slot_and_input_callbacks(OvHostCallbacks& callbacks) {
    callbacks.mount_attachment = [](uint32_t window_id, uint32_t id, const char* name) {
        runner().attachments[id] = name;
        // The answer waits for the next frame instead of coming from inside the mount call. It
        // captures ids and looks both up again, because the attachment may be released by then, in
        // which case no answer is sent. The name "missing-model" is reported as not mounted,
        // "portrait" as mounted.
        runner().answers.push_back([window_id, id] {
            const auto found = runner().attachments.find(id);
            if (found == runner().attachments.end()) return;
            runner().plugin.OvOnSlotAttachmentMounted(runner().window(window_id).handle,
                                                      static_cast<int32_t>(id),
                                                      !found->second.starts_with(kUnmountablePrefix));
        });
    };
    callbacks.release_attachment = [](uint32_t, uint32_t id) { runner().attachments.erase(id); };

    callbacks.show_input_method = [](uint32_t, uint32_t, const char*, const char*, uint32_t, uint32_t,
                                     const OvRect*) {
        runner().print("host", "input method shown");
        return true;
    };
    callbacks.hide_input_method = [](uint32_t) {
        runner().print("host", "input method hidden");
        return true;
    };
    // Null until the page has set a text. The pointer leads into the Runner's own string, so
    // free_clipboard_text does nothing, and it holds only until the next set_clipboard_text.
    callbacks.get_clipboard_text = [] { return runner().clipboard ? runner().clipboard->c_str() : nullptr; };
    callbacks.free_clipboard_text = [](const char*) {};
    callbacks.set_clipboard_text = [](const char* text) { runner().clipboard = text; };
}

// With `native`, a file is named as a Windows game would name it: by its path, with a drive and backslashes.
std::string page_url(const std::string& page, bool native) {
    if (page.find("://") != page.npos || page.starts_with("data:")) return page;
    // Works on the text of the path and does not ask whether the file exists, so a wrong name
    // shows up as a failed load.
    const std::filesystem::path path =
        std::filesystem::absolute(std::filesystem::path(wide(page))).lexically_normal();
    return native ? utf8(path.wstring()) : "file://" + utf8(path.generic_wstring());
}

// The options that run_page.py gives orvane-host and that mean something here; nothing for others.
std::optional<PageOptions> parse(const std::vector<std::string>& arguments) {
    PageOptions options;
    std::string page;
    bool native_path = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        // Accepted without effect, because the fonts here are always fixed.
        if (argument == "--fixed-font") continue;
        if (argument == "--native-path") {
            native_path = true;
        } else if (argument == "--until" && has_value) {
            options.until = arguments[++i];
        } else if (argument == "--seconds" && has_value) {
            // Text that is not a number reads as 0, and a limit of 0 ends the run before its first
            // frame.
            options.seconds = std::strtod(arguments[++i].c_str(), nullptr);
        } else if (!argument.starts_with('-') && page.empty()) {
            page = argument;
        } else {
            // Reached by an unknown option, by --until or --seconds as the last argument, and by a
            // second page name.
            std::fprintf(stderr, "orvane_loader: cannot run a page with \"%s\"\n", argument.c_str());
            return std::nullopt;
        }
    }
    if (page.empty()) return std::nullopt;
    // Done after the loop, so that --native-path counts whether it stands before or after the
    // page.
    options.url = page_url(page, native_path);
    return options;
}

void run(Runner& runner) {
    constexpr auto kFrameTime = std::chrono::nanoseconds(std::chrono::seconds(1)) / kFramesPerSecond;
    const auto limit = std::chrono::duration<double>(runner.options.seconds);
    const Clock::time_point start = Clock::now();
    // A frame that finishes early waits for its slot, about 16.7 ms after the last. One that takes
    // 40 ms moves the schedule to the present, so no burst of frames follows to catch up. Stopping
    // is checked between frames, so the frame that prints the final line is completed.
    for (Clock::time_point next = start; next - start < limit && !runner.should_stop();
         next = std::max(next + kFrameTime, Clock::now())) {
        std::this_thread::sleep_until(next);
        runner.run_frame();
    }
}

}  // namespace

int run_page(Plugin& plugin, const std::vector<std::string>& arguments) {
    const std::optional<PageOptions> options = parse(arguments);
    if (!options) return 2;
    // In text mode Windows would turn each "\n" into "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);

    // The process id keeps runs at the same time out of each other's directory.
    const std::filesystem::path writable =
        std::filesystem::temp_directory_path() / (L"orvane-pages-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(writable);

    Runner state{plugin, *options};
    // Must be set before OvInitPlugin, since every callback dereferences it.
    g_runner = &state;
    OvHostCallbacks callbacks{};
    add_core_callbacks(callbacks);
    add_window_callbacks(callbacks);
    add_font_callbacks(callbacks);
    add_texture_callbacks(callbacks);
    add_slot_and_input_callbacks(callbacks);
    plugin.OvInitPlugin(&callbacks, utf8(writable.wstring()).c_str());
    state.open_window(state.options.url.c_str());

    run(state);

    // Destroying a window can still run script that calls back, so the Runner has to be in place
    // until the shutdown is over.
    for (Window& window : state.windows) plugin.OvDestroyWindow(window.handle);
    plugin.OvShutdownPlugin();
    g_runner = nullptr;

    std::error_code ignored;
    // The overload with an error code does not throw, so a directory that cannot be removed leaves
    // the result of the run as it is.
    std::filesystem::remove_all(writable, ignored);
    return state.failed ? 1 : 0;
}

}  // namespace loader
