// A host that destroys a window, or loads another page into it, from inside any callback made for that
// window: the engine finishes what it was doing, and the request takes effect once the export returns.
#include <gmock/gmock.h>

#include <thread>
#include <tuple>
#include <type_traits>

#include "core/helper/data/DataStream.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;

enum class Request { Destroy, NewPage };

// What the test asks of the callback under test: at its first call on the host's thread, for the window.
struct Plan {
    std::string callback;
    Request request;
    uint32_t window_id;
    std::thread::id host_thread = std::this_thread::get_id();
    bool done = false;
};
Plan* plan = nullptr;

constexpr char kNextPage[] = "unity://ui/next.html";

void act(const char* callback, uint32_t window_id) {
    if (!plan || plan->done || plan->callback != callback || plan->window_id != window_id) return;
    if (std::this_thread::get_id() != plan->host_thread) return;
    plan->done = true;
    TestWindow& window = RecordingHost::current().window(window_id);
    if (plan->request == Request::Destroy) {
        window.destroy();
    } else {
        OvLoadUrl(window.handle, kNextPage);
    }
}

// Puts `act` behind an entry of the table, after what the entry did before. An optional entry that was
// left out answers no.
template <auto Field>
struct Intercept;
template <class Result, class... Arguments, Result (*OvHostCallbacks::*Field)(Arguments...)>
struct Intercept<Field> {
    static Result call(Arguments... arguments) {
        const uint32_t window_id = std::get<0>(std::tuple(arguments...));
        if constexpr (std::is_void_v<Result>) {
            if (original) original(arguments...);
            act(name, window_id);
        } else {
            const Result result = original ? original(arguments...) : Result();
            act(name, window_id);
            return result;
        }
    }
    static void install(OvHostCallbacks& table, const char* entry) {
        name = entry;
        if (!original) original = table.*Field;
        table.*Field = &call;
    }
    inline static const char* name = nullptr;
    inline static Result (*original)(Arguments...) = nullptr;
};

#define OV_INTERCEPT(entry) Intercept<&OvHostCallbacks::entry>::install(table, #entry)

// The modules that request_load_sync serves; load_file serves the others.
bool serve_module(uint32_t, const char* url, uint32_t loader, uint32_t request) {
    if (!std::string_view(url).ends_with("served.mjs")) return false;
    std::string bytes = RecordingHost::current().files.at(url);
    const OvHostBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size())};
    OvDispatchCallback(loader, request, 0, &buffer);
    return true;
}

void intercept_every_window_callback(OvHostCallbacks& table) {
    table.request_load_sync = serve_module;
    OV_INTERCEPT(load_file);
    OV_INTERCEPT(unload_file);
    OV_INTERCEPT(request_load);
    OV_INTERCEPT(external_message);
    OV_INTERCEPT(create_font);
    OV_INTERCEPT(delete_font);
    OV_INTERCEPT(text_width);
    OV_INTERCEPT(create_texture);
    OV_INTERCEPT(get_texture_size);
    OV_INTERCEPT(update_texture);
    OV_INTERCEPT(release_texture);
    OV_INTERCEPT(submit_frame);
    OV_INTERCEPT(show_modal);
    OV_INTERCEPT(show_input_method);
    OV_INTERCEPT(hide_input_method);
    OV_INTERCEPT(set_cursor);
    OV_INTERCEPT(script_created);
    OV_INTERCEPT(page_loaded);
    OV_INTERCEPT(open_url);
    OV_INTERCEPT(set_window_pass);
    OV_INTERCEPT(set_window_priority);
    OV_INTERCEPT(close_window);
    OV_INTERCEPT(alert);
    OV_INTERCEPT(confirm);
    OV_INTERCEPT(move_by);
    OV_INTERCEPT(move_to);
    OV_INTERCEPT(resize_by);
    OV_INTERCEPT(resize_to);
    OV_INTERCEPT(scroll_by);
    OV_INTERCEPT(scroll_to);
    OV_INTERCEPT(is_external_image);
    OV_INTERCEPT(mount_attachment);
    OV_INTERCEPT(release_attachment);
    OV_INTERCEPT(char_width);
    OV_INTERCEPT(script_error);
    OV_INTERCEPT(script_destroyed);
    OV_INTERCEPT(to_data_url);
    OV_INTERCEPT(free_data_url);
    OV_INTERCEPT(request_load_sync);
}

#undef OV_INTERCEPT

// A canvas needs a render target, and toDataURL one with a handle.
void register_canvas_renderer() {
    static int last_target = 0;
    OvInitVG(
        [](OvVectorBackend*) {},
        [](OvVectorBackend*, int32_t, int32_t, int32_t, int32_t, const uint8_t*) { return ++last_target; },
        [](OvVectorBackend*, int32_t, int32_t, int32_t, int32_t, int32_t, const uint8_t*) { return 1; },
        [](OvVectorBackend*, int32_t) { return 1; },
        [](OvVectorBackend*, int32_t, int32_t* width, int32_t* height) {
            *width = *height = 4;
            return 1;
        },
        [](const char*, uint64_t, const OvVectorTextParams*, OvVectorVertex*) { return 0; });
}

// A page that has the engine make every callback that names a window: loading, fonts and text (the Arabic
// word is measured whole), images and a Lottie animation, modules, a slot, a canvas, the input method,
// every window service, and a script error. The cursor needs the mouse, and the rest comes as it closes.
const char kBusyPage[] = R"(<html><head><link rel="stylesheet" href="page.css"></head><body>
    <div id="pointer" style="cursor: pointer; width: 40px; height: 40px">text مرحبا</div>
    <img src="quad.png"><lottie src="jump.json" style="width: 20px; height: 20px"></lottie>
    <orvslot id="slot" src="thing" style="width: 10px; height: 10px"></orvslot>
    <canvas id="canvas" width="4" height="4"></canvas><input id="field">
    <script type="module">import "./served.mjs"; import "./read.mjs";</script>
    <script>
    addEventListener("load", () => {
        external.sendMessage("loaded"); external.showModal(true);
        external.setWindowPass(true); external.setWindowPriority(1);
        alert("a"); confirm("c"); moveBy(1, 1); moveTo(1, 1); resizeBy(1, 1); resizeTo(1, 1);
        scrollBy(1, 1); scrollTo(1, 1); open("unity://ui/child.html");
        const field = document.getElementById("field");
        field.focus(); field.blur();
        requestAnimationFrame(() => document.getElementById("canvas").toDataURL());
        const slot = document.getElementById("slot"); slot.parentNode.removeChild(slot);
        setTimeout(() => { throw new Error("thrown on purpose"); }, 0);
        setTimeout(() => close(), 0);
    });
    </script></body></html>)";

const char* const kCallbacks[] = {
    "load_file",
    "unload_file",
    "request_load",
    "external_message",
    "create_font",
    "delete_font",
    "text_width",
    "create_texture",
    "get_texture_size",
    "update_texture",
    "release_texture",
    "submit_frame",
    "show_modal",
    "show_input_method",
    "hide_input_method",
    "set_cursor",
    "script_created",
    "page_loaded",
    "open_url",
    "set_window_pass",
    "set_window_priority",
    "close_window",
    "alert",
    "confirm",
    "move_by",
    "move_to",
    "resize_by",
    "resize_to",
    "scroll_by",
    "scroll_to",
    "is_external_image",
    "mount_attachment",
    "release_attachment",
    "char_width",
    "script_error",
    "script_destroyed",
    "to_data_url",
    "free_data_url",
    "request_load_sync",
};

class CallsInCallbacks : public testing::TestWithParam<std::tuple<const char*, Request>> {};

TEST_P(CallsInCallbacks, TakeEffectOnceTheExportReturns) {
    const auto [callback, request] = GetParam();
    RecordingHost host(intercept_every_window_callback);
    register_canvas_renderer();
    for (const char* name : {"quad.png", "jump.json"}) {
        host.files[std::string("unity://ui/") + name] = std::string(
            read_file_stream(std::string(ORVANE_SOURCE_DIR "/tests/pages/images/data/") + name)->view());
    }
    host.files["unity://ui/page.html"] = kBusyPage;
    host.files["unity://ui/page.css"] = "body { color: red }";
    host.files["unity://ui/served.mjs"] = "globalThis.served = 1;";
    host.files["unity://ui/read.mjs"] = "globalThis.read = 1;";
    host.files["unity://ui/after.html"] = "<body><text>after</text></body>";
    host.files[kNextPage] = "<body><text>next</text></body>";

    TestWindow& window = host.create_window();
    Plan asked{callback, request, window.id};
    plan = &asked;
    OvLoadUrl(window.handle, "unity://ui/page.html");
    host.settle();
    if (!asked.done) OvOnMouseEvent(window.handle, 10, 10, 0, 0, 0, false);
    host.settle();
    // What comes only while a page closes.
    if (!asked.done) OvLoadUrl(window.handle, "unity://ui/after.html");
    host.settle();
    plan = nullptr;

    EXPECT_TRUE(asked.done) << callback << " never came";
    if (request == Request::Destroy) {
        EXPECT_EQ(window.handle, nullptr);
    } else {
        EXPECT_THAT(window.texts(), testing::ElementsAre("next"));
        window.destroy();
    }
    host.settle();
    // A slow machine may also hear that the animation's frames lag.
    EXPECT_THAT(host.take_problems(), Each(testing::AnyOf(HasSubstr("thrown on purpose"),
                                                          HasSubstr("has been rendering a frame for over"))));
    EXPECT_THAT(host.live_blocks, IsEmpty());
    EXPECT_THAT(host.font_sizes, IsEmpty());
    OvInitVG(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryWindowCallback, CallsInCallbacks,
                         testing::Combine(testing::ValuesIn(kCallbacks),
                                          testing::Values(Request::Destroy, Request::NewPage)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Request::Destroy ? "_Destroy" : "_NewPage");
                         });

}  // namespace
}  // namespace orvane::test
