// A host for tests of the C interface. It starts the engine for its own lifetime, steps the clock by 1/60 s a
// frame, and writes down what the engine asks of it:
//
//     RecordingHost host;
//     TestWindow& window = host.show("<body><div id=a style='width:8px;height:8px;background:red'></div>");
//     EXPECT_EQ(window.eval("document.getElementById('a').clientWidth"), "8");
//     EXPECT_EQ(window.records<OvDrawRectBuffer>().at(0).rect.width, 8);
//
// Its font is that of orvane-host --fixed-font: a character is half the size wide, a line the size high.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Frame.h"
#include "orvane/orvane.h"

namespace orvane::test {

class RecordingHost;

class TestWindow {
public:
    TestWindow(RecordingHost& host, uint32_t id) : id(id), handle(OvCreateWindow(id)), host_(host) {}

    // Both run the host's frames until the page has had its "load" and has been painted, provided that its
    // files come from RecordingHost::files or from disk.
    void load_html(std::string_view html, const char* url = "unity://ui/page.html");
    void load_url(const char* url);
    void destroy();

    // Runs classic script and gives its value as text, or "threw " and the error. No frame is run.
    std::string eval(const std::string& code) const;

    // The records of one kind in the last submitted frame.
    template <class Record>
    std::vector<Record> records() const {
        std::vector<Record> found;
        for (const host::Command& command : frame) {
            if (const auto* record = std::get_if<Record>(&command.record)) found.push_back(*record);
        }
        return found;
    }
    std::vector<std::string> texts() const;
    // The frame as orvane-host --dump-frame writes it.
    std::string dump() const { return host::describe_frame(frame); }

    const uint32_t id;
    OvWindow* handle;   // Null once destroyed.
    host::Frame frame;  // The last one submitted, with y growing downwards.
    int submissions = 0;
    std::vector<int> load_codes;  // One for each page_loaded.

private:
    RecordingHost& host_;
};

struct TestTexture {
    std::string name;
    uint32_t width, height, flags, format;
    std::vector<uint8_t> pixels;
    int updates = 0;
};

class RecordingHost {
public:
    static constexpr float kFrameSeconds = 1.0f / 60;

    // `customise` may replace callbacks. Of the optional ones, only script_error is set.
    explicit RecordingHost(const std::function<void(OvHostCallbacks&)>& customise = {});
    ~RecordingHost();
    static RecordingHost& current() { return *current_; }

    // Ids count from 1.
    TestWindow& create_window(uint32_t width = 800, uint32_t height = 600);
    TestWindow& window(uint32_t id);
    // A new window with this page loaded.
    TestWindow& show(std::string_view html);

    // A frame answers the accepted loads, waits for the workers, and then ticks, updates and paints.
    void run_frames(int count = 1);
    // False when `done` does not come true within about ten seconds of real time.
    bool run_until(const std::function<bool()>& done);
    // Runs frames until three in a row found nothing loading.
    void settle();

    // Each gives what has gathered since it was last called.
    std::vector<std::string> take_calls() { return std::exchange(calls, {}); }
    std::vector<std::string> take_log();
    // The warnings and errors among the log.
    std::vector<std::string> take_problems();

    // Set these up before loading.
    std::map<std::string, std::string> files;  // By URL; answered in the frame after they are asked for.
    OvCapabilities capabilities{.texture_formats = 1u << OV_TEXTURE_RGBA8};
    std::optional<std::string> clipboard;
    bool confirm_answer = true;
    int64_t open_url_answer = 0;
    // Answers open_url in place of open_url_answer, as a host that makes the window itself.
    std::function<int64_t(uint32_t opener, const char* url)> open_url_handler;

    // Window services and notifications, as the callback's name and arguments: "move_by 1 10 20".
    std::vector<std::string> calls;
    std::vector<std::string> script_errors;
    std::map<int32_t, uint32_t> font_sizes;  // Of the fonts that are alive.
    std::map<uint32_t, TestTexture> textures;
    std::set<void*> live_blocks;
    size_t allocations = 0;
    const std::string writable_path;

private:
    struct Request {
        uint32_t loader_id, request_id;
        std::string bytes;
    };

    static OvHostCallbacks make_callbacks();
    void finish_loads();

    inline static RecordingHost* current_ = nullptr;

    std::list<TestWindow> windows_;
    std::vector<Request> requests_;
    bool saw_request_ = false;
    int32_t last_font_ = 0;
    std::mutex log_lock_;
    std::vector<std::string> log_;
    std::vector<std::string> problems_;
};

// How often `work` allocates from the heap. Only builds with the address sanitizer can tell.
std::optional<size_t> count_heap_allocations(const std::function<void()>& work);

}  // namespace orvane::test
