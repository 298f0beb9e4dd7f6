/*
 * Plays the host of the plug-in for tests: it fills the callback table with functions that record
 * what the engine asks for and answer from data that the test has set. The callbacks capture
 * nothing, so they reach their state through RecordingHost::current(), which the constructor sets
 * before the plug-in starts. Requests for files are queued and answered between frames, and time
 * moves on only as run_frames steps the clock. Each submitted frame is copied into its TestWindow,
 * where tests read it, and scripts are run in the page through eval.
 */
#include "support/RecordingHost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "core/helper/tasks/AsynQueue.h"
#include "core/script/ScriptVar.h"
#include "platform/clock.h"
#include "platform/files.h"

// A weak symbol: its address is null when no sanitizer runtime is linked in, which
// count_heap_allocations checks before it calls it.
extern "C" [[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*,
                                                                                         size_t),
                                                                       void (*on_free)(const volatile void*));

namespace orvane::test {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(1);

// Lives outside the host, so time goes on from one RecordingHost to the next and does not jump
// back. It starts at one second instead of zero.
std::atomic<int64_t> stepped_clock = kClockTicksPerSecond;

// The random number keeps test processes that run at the same time out of each other's folder. The
// host's destructor removes it.
std::string make_writable_folder() {
    const auto path =
        std::filesystem::temp_directory_path() / ("orvane-test-" + std::to_string(std::random_device()()));
    std::filesystem::create_directory(path);
    return path.string();
}

// Writes the name and then each value after a space, so move_to for window 1 with 20 and 30
// becomes "move_to 1 20 30". A bool appears as 0 or 1.
template <class... Values>
void record_call(const char* name, const Values&... values) {
    std::ostringstream line;
    line << name;
    ((line << ' ' << values), ...);
    RecordingHost::current().calls.push_back(line.str());
}

// Every character is half as wide as the font is high, 8 pixels at size 16, so tests can work out
// widths by hand. An unknown or deleted font throws.
float fixed_advance(int32_t font) {
    return RecordingHost::current().font_sizes.at(font) / 2.0f;
}

void add_window_services(OvHostCallbacks& table) {
// The generic lambda takes its parameter types from the function pointer that it is assigned to.
// It returns nothing, so the macro suits only callbacks that return void.
#define RECORD_CALLS_OF(name) table.name = [](auto... arguments) { record_call(#name, arguments...); }
    RECORD_CALLS_OF(script_created);
    RECORD_CALLS_OF(script_destroyed);
    RECORD_CALLS_OF(external_message);
    RECORD_CALLS_OF(rpc_post);
    RECORD_CALLS_OF(show_modal);
    RECORD_CALLS_OF(set_cursor);
    RECORD_CALLS_OF(set_window_pass);
    RECORD_CALLS_OF(set_window_priority);
    RECORD_CALLS_OF(close_window);
    RECORD_CALLS_OF(alert);
    RECORD_CALLS_OF(move_by);
    RECORD_CALLS_OF(move_to);
    RECORD_CALLS_OF(resize_by);
    RECORD_CALLS_OF(resize_to);
    RECORD_CALLS_OF(scroll_by);
    RECORD_CALLS_OF(scroll_to);
    RECORD_CALLS_OF(free_data_url);
#undef RECORD_CALLS_OF

    table.window_notify = [](uint32_t) -> int64_t { return 0; };
    table.confirm = [](uint32_t id, const char* text) {
        record_call("confirm", id, text);
        return RecordingHost::current().confirm_answer;
    };
    table.open_url = [](uint32_t id, const char* url) {
        record_call("open_url", id, url);
        RecordingHost& host = RecordingHost::current();
        // A handler, if the test has set one, takes precedence over the fixed answer. The call is
        // already recorded by then.
        return host.open_url_handler ? host.open_url_handler(id, url) : host.open_url_answer;
    };
    table.to_data_url = [](uint32_t id, uint32_t target, const char* type) {
        record_call("to_data_url", id, target, type);
        return "data:,";
    };
}

void add_text_input(OvHostCallbacks& table) {
    table.show_input_method = [](uint32_t id, uint32_t keyboard, const char* text, const char* placeholder,
                                 uint32_t start, uint32_t end, const OvRect* rect) {
        record_call("show_input_method", id, keyboard, text, placeholder, start, end, rect->x, rect->y,
                    rect->width, rect->height);
        return true;
    };
    table.hide_input_method = [](uint32_t id) {
        record_call("hide_input_method", id);
        return true;
    };
    table.get_clipboard_text = [] {
        // Must stay a reference: the returned pointer refers to the host's own text, and with a
        // local copy it would dangle after the return.
        const auto& clipboard = RecordingHost::current().clipboard;
        return clipboard ? clipboard->c_str() : nullptr;
    };
    table.free_clipboard_text = [](const char*) { record_call("free_clipboard_text"); };
    table.set_clipboard_text = [](const char* text) { RecordingHost::current().clipboard = text; };
}

void add_textures(OvHostCallbacks& table) {
    table.create_texture = [](uint32_t, const char* name, uint32_t id, uint32_t width, uint32_t height,
                              uint32_t flags, uint32_t format, const void* pixels, uint32_t size) {
        const auto* bytes = static_cast<const uint8_t*>(pixels);
        // The pixels are copied, so the record does not depend on the engine's memory. An id that
        // is used again replaces the earlier record.
        RecordingHost::current().textures[id] = {name, width, height, flags, format, {bytes, bytes + size}};
    };
    table.update_texture = [](uint32_t, uint32_t id, uint32_t, const void* pixels, int32_t size) {
        TestTexture& texture = RecordingHost::current().textures.at(id);
        const auto* bytes = static_cast<const uint8_t*>(pixels);
        // Replaces all stored pixels with the given bytes and leaves the width, height and format
        // as they were created.
        texture.pixels.assign(bytes, bytes + size);
        ++texture.updates;
    };
    table.get_texture_size = [](uint32_t, uint32_t id, int32_t* size) {
        const TestTexture& texture = RecordingHost::current().textures.at(id);
        size[0] = static_cast<int32_t>(texture.width);
        size[1] = static_cast<int32_t>(texture.height);
    };
    table.release_texture = [](uint32_t, uint32_t id) { RecordingHost::current().textures.erase(id); };
}

}  // namespace

OvHostCallbacks RecordingHost::make_callbacks() {
    OvHostCallbacks table{};
    add_window_services(table);
    add_text_input(table);
    add_textures(table);

    // Each block is noted until host_free gets it back, so what remains in live_blocks has not
    // been returned.
    table.host_alloc = [](uint32_t size) {
        ++current().allocations;
        return *current().live_blocks.insert(operator new(size)).first;
    };
    table.host_free = [](void* block) {
        current().live_blocks.erase(block);
        operator delete(block);
    };

    table.request_load = [](uint32_t, uint32_t loader_id, uint32_t request_id, const char* url) {
        // Set even for an address without a file, so that settle also gives a page time to react
        // to a refused request.
        current().saw_request_ = true;
        const auto file = current().files.find(url);
        if (file == current().files.end()) return false;
        // Only queued here. finish_loads delivers the answer later, so it does not arrive while
        // the engine is still making the request.
        current().requests_.push_back({loader_id, request_id, file->second});
        return true;
    };
    table.load_file = [](uint32_t, const char* url, OvHostBuffer* buffer) {
        // The buffer points straight at the bytes in files, which is why unload_file frees
        // nothing. The entry must not change while the engine reads it.
        if (const auto file = current().files.find(url); file != current().files.end()) {
            *buffer = {file->second.data(), static_cast<uint32_t>(file->second.size())};
        }
        return 0;
    };
    table.unload_file = [](uint32_t, const char*, int32_t, OvHostBuffer*) {};
    table.page_loaded = [](uint32_t id, const char* url, int32_t code) {
        record_call("page_loaded", id, url, code);
        current().window(id).load_codes.push_back(code);
    };

    // The lock is shared with take_log and take_problems, since a message can come from another
    // thread. A warning or worse goes into both lists.
    table.log_message = [](int32_t, int32_t level, const char* text) {
        const std::lock_guard guard(current().log_lock_);
        current().log_.push_back(text);
        if (level >= OV_LOG_WARNING) current().problems_.push_back(text);
    };
    table.script_error = [](uint32_t, uint32_t, const char* text) {
        current().script_errors.push_back(text);
    };

    // The metrics follow from the size alone: 20 gives a height of 20, an ascent of 16 and a
    // descent of 4. Font ids count upwards and are not reused after delete_font.
    table.create_font = [](uint32_t, const char*, uint32_t size, uint32_t, uint32_t, uint32_t,
                           OvFontMetrics* metrics) {
        const auto height = static_cast<int16_t>(size), descent = static_cast<int16_t>(size / 5);
        *metrics = {height, static_cast<int16_t>(height - descent), descent};
        current().font_sizes[++current().last_font_] = size;
        return current().last_font_;
    };
    table.delete_font = [](uint32_t, int32_t font) { current().font_sizes.erase(font); };
    table.char_width = [](uint32_t, uint32_t, int32_t font) { return fixed_advance(font); };
    table.text_width = [](uint32_t, const char* text, uint32_t length, uint32_t, int32_t font) {
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes, whose top bits are
        // 10. At size 16 the three bytes of "né" are two characters and measure 16 pixels.
        return fixed_advance(font) *
               std::count_if(text, text + length, [](char byte) { return (byte & 0xC0) != 0x80; });
    };
    table.points_to_pixels = [](int32_t points) { return points * 96 / 72; };

    table.query_texture_formats = [](OvCapabilities* capabilities) {
        *capabilities = current().capabilities;
    };
    table.submit_frame = [](uint32_t id) {
        TestWindow& window = current().window(id);
        // A window destroyed from inside a callback finishes the frame that it paints.
        if (!window.handle) return;
        window.frame = host::copy_frame(*OvGetWindowInfo(window.handle));
        ++window.submissions;
    };
    return table;
}

// The order matters: current_ and the clock must be in place before OvInitPlugin, which may
// already use the callbacks. The test's changes come after the defaults, so they win.
RecordingHost::RecordingHost(const std::function<void(OvHostCallbacks&)>& customise)
    : writable_path(make_writable_folder()) {
    current_ = this;
    set_clock_source([] { return stepped_clock.load(); });
    OvHostCallbacks table = make_callbacks();
    if (customise) customise(table);
    OvInitPlugin(&table, writable_path.c_str());
}

// The windows go before the plug-in that owns them. current_ is cleared last because callbacks can
// still arrive while both shut down, and the folder is removed once the plug-in no longer uses it.
RecordingHost::~RecordingHost() {
    for (TestWindow& window : windows_) window.destroy();
    OvShutdownPlugin();
    set_clock_source(nullptr);
    remove_path(writable_path);
    current_ = nullptr;
}

TestWindow& RecordingHost::create_window(uint32_t width, uint32_t height) {
    // Ids count from 1. Destroyed windows keep their place in the list, so an id is not given out
    // twice.
    TestWindow& window = windows_.emplace_back(*this, static_cast<uint32_t>(windows_.size() + 1));
    OvSetResolution(window.handle, width, height);
    return window;
}

// The id must be that of a window from create_window, since the search result is dereferenced
// directly.
TestWindow& RecordingHost::window(uint32_t id) {
    return *std::ranges::find(windows_, id, &TestWindow::id);
}

TestWindow& RecordingHost::show(std::string_view html) {
    TestWindow& window = create_window();
    window.load_html(html);
    return window;
}

void RecordingHost::finish_loads() {
    // The queue is emptied first because an answer can lead to new requests, which would otherwise
    // grow the list during the loop. They wait for the next call.
    for (Request& request : std::exchange(requests_, {})) {
        const OvHostBuffer buffer{request.bytes.data(), static_cast<uint32_t>(request.bytes.size())};
        OvDispatchCallback(request.loader_id, request.request_id, 0, &buffer);
    }
    // A worker may be waiting for a frame itself, hence the limit.
    for (int polls = 0; polls < 1000 && AsynQueue::getTaskCount() > 0; ++polls)
        std::this_thread::sleep_for(kPollInterval);
}

// Each frame delivers loads, moves the clock, ticks the plug-in, and then updates and paints each
// window, so that a painted frame shows what has arrived.
void RecordingHost::run_frames(int count) {
    for (; count > 0; --count) {
        finish_loads();
        // Rounds up, so the clock never moves less than a sixtieth of a second: with 1000 ticks to
        // the second, a step would be 17 and not 16.
        stepped_clock += (kClockTicksPerSecond + 59) / 60;
        OvTickPlugin(kFrameSeconds);
        for (TestWindow& window : windows_) {
            OvUpdateWindow(window.handle, kFrameSeconds);
            OvPaintWindow(window.handle);
        }
    }
}

// Gives up after 10,000 frames, which take at least ten seconds of real time. The condition is
// asked once more at the end, so it must bear being called again after it has held.
bool RecordingHost::run_until(const std::function<bool()>& done) {
    for (int polls = 0; polls < 10'000 && !done(); ++polls) {
        run_frames();
        std::this_thread::sleep_for(kPollInterval);
    }
    return done();
}

// Runs frames until three in a row pass without a request or a pending task. Any activity starts
// the count again, so a page that asks for something every third frame or more often keeps this
// running.
void RecordingHost::settle() {
    for (int quiet = 0; quiet < 3; run_frames()) {
        // The exchange stands on the left so that the flag is cleared each time. On the right, a
        // pending task would skip it and leave an old request to be counted later.
        const bool is_loading = std::exchange(saw_request_, false) || AsynQueue::getTaskCount() > 0;
        quiet = is_loading ? 0 : quiet + 1;
    }
}

// Hands over the lines since the last call and starts an empty list. The problems are kept
// separately, so a warning taken here is still in take_problems.
std::vector<std::string> RecordingHost::take_log() {
    const std::lock_guard guard(log_lock_);
    return std::exchange(log_, {});
}

std::vector<std::string> RecordingHost::take_problems() {
    const std::lock_guard guard(log_lock_);
    return std::exchange(problems_, {});
}

void TestWindow::load_html(std::string_view html, const char* url) {
    OvLoadPageFromData(handle, reinterpret_cast<const uint8_t*>(html.data()),
                       static_cast<int32_t>(html.size()), url);
    host_.settle();
}

void TestWindow::load_url(const char* url) {
    // Codes pile up over the window's life, so a new load shows as a longer list. The length is
    // taken before the call in case page_loaded comes during it.
    const size_t loads = load_codes.size();
    OvLoadUrl(handle, url);
    host_.run_until([&] { return load_codes.size() > loads; });
    host_.settle();
}

// The null handle makes submit_frame ignore the window from now on. The object itself stays, so
// its last frame and load codes can still be read.
void TestWindow::destroy() {
    OvDestroyWindow(handle);
    handle = nullptr;
}

// Runs code in the page's global scope and returns the result as text: "1 + 1" gives "2", and
// "throw 5" gives "threw 5".
std::string TestWindow::eval(const std::string& code) const {
    void* vm[2];
    if (!OvGetWindowVM(handle, vm)) return "threw no page";
    auto* ctx = static_cast<JSContext*>(vm[1]);
    // JS_Eval and JS_GetException both return a value that the caller owns, and adopt takes over
    // that reference so it is released here.
    const auto result =
        script::ScriptVar::adopt(ctx, JS_Eval(ctx, code.c_str(), code.size(), "<test>", JS_EVAL_TYPE_GLOBAL));
    if (!result.isException()) return result.toString();
    return "threw " + script::ScriptVar::adopt(ctx, JS_GetException(ctx)).toString();
}

// The texts of the last submitted frame, in the order of its commands.
std::vector<std::string> TestWindow::texts() const {
    std::vector<std::string> found;
    for (const host::Command& command : frame) {
        if (command.type == OV_CMD_TEXT) found.push_back(command.text);
    }
    return found;
}

// Counts the allocations that the calling thread makes during work; those of other threads go to
// their own counters. Without the hooks the result is empty, so it cannot be mistaken for zero
// allocations.
std::optional<size_t> count_heap_allocations(const std::function<void()>& work) {
    static thread_local size_t count = 0;
    // Static, so the hooks are installed once. A second installation would count each allocation
    // twice.
    static const bool hooked =
        __sanitizer_install_malloc_and_free_hooks &&
        __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { ++count; },
                                                  [](const volatile void*) {});
    count = 0;
    work();
    return hooked ? std::optional(count) : std::nullopt;
}

}  // namespace orvane::test
