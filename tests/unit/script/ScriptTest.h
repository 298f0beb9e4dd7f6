// A fixture with a running engine and one bare script state, whose window only records what it is asked.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/public/Handler.h"
#include "common/public/log.h"
#include "core/helper/lifecycle/HtmlMgr.h"
#include "core/script/ClassBuilder.h"
#include "core/script/ElementEvent.h"
#include "core/script/ScriptExternal.h"
#include "core/script/ScriptState.h"
#include "quickjs_ext.h"

namespace orvane {

using script::ScriptVar;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// The "QJBC" container of a script or module.
inline std::string compiled(const std::string& source) {
    size_t size = 0;
    uint8_t* blob = JS_PrecompileToBlob(nullptr, source.c_str(), source.size(), &size, false);
    // Copied by range because the blob may contain zero bytes, at which a C string would end.
    std::string bytes(blob, blob + size);
    std::free(blob);
    return bytes;
}

// Plays the host for a script state. Calls that would change something outside the script are
// recorded as text in requests or as values in fields, and queries answer with fixed values or
// from those fields. The state it owns points back to it, so the window must stay at its address.
class TestWindow : public EventTarget, public ExternalOwner {
public:
    OV_SCRIPT_CLASS(TestWindow);

    struct ImageRequest {
        ObjectPtr<Handler> image;
        std::function<void(Handler&)> on_settled;
    };

    uint32_t get_window_id() const override { return 7; }
    void fire_onerror(ErrorEvent& event) override { dispatch_event("onerror", event); }
    void notify_script_error(bool from_page_code, std::string_view) override {
        error_flags.push_back(from_page_code);
    }
    EventTarget& as_event_target() override { return *this; }
    script::ScriptState* get_script_state() override { return &state; }
    void send_message_to_host(std::string_view text) override { requests.emplace_back(text); }
    // std::to_string turns the bool into a number, so true is recorded as "pass 1".
    void set_window_pass(bool pass) override { requests.push_back("pass " + std::to_string(pass)); }
    void set_window_priority(int rank) override { requests.push_back("priority " + std::to_string(rank)); }
    void set_share_resource(bool share) override { requests.push_back("share " + std::to_string(share)); }
    uint32_t get_drag_shake_threshold() const override { return drag_threshold; }
    void set_drag_shake_threshold(uint32_t pixels) override { drag_threshold = pixels; }
    // The window itself gets true here and false from change_over_element, so the answer tells a
    // test which of the two was asked.
    bool change_focus_element(script::ScriptBinding& object) override { return &object == this; }
    bool change_over_element(script::ScriptBinding& object) override { return &object != this; }

    // "ready" is loaded, "refused" gives no image, and any other address stays pending.
    ObjectPtr<Handler> preload_image(std::string_view address,
                                     std::function<void(Handler&)> on_settled) override {
        if (address == "refused") return nullptr;
        if (address == "ready") return make_object<Handler>(1);
        // The request keeps the image and its callback, so a test can settle it later by calling
        // on_settled. For the two addresses above, the callback is dropped uncalled.
        return images.emplace_back(ImageRequest{make_object<Handler>(), std::move(on_settled)}).image;
    }

    script::ScriptState state{this};
    std::vector<bool> error_flags;
    std::vector<std::string> requests;
    std::vector<ImageRequest> images;
    uint32_t drag_threshold = 0;
};

class ScriptTest : public testing::Test, log::ILogImplement {
protected:
    struct Case {
        const char* code;
        const char* expected;
    };

    ScriptTest() {
        // Set before the engine starts, so that lines logged during the setup already reach
        // write().
        log::setImplement(this);
        HtmlMgr::initialize(testing::TempDir());
        window = open_window();
        ctx = window->state.context();
    }

    ~ScriptTest() override {
        EXPECT_THAT(errors, IsEmpty());
        // Teardown reverses the constructor: the script state ends while its window still exists,
        // the window goes before the engine, and the logger, which points at this fixture, is
        // removed last.
        window->state.shutdown();
        window.reset();
        HtmlMgr::shutdown();
        log::setImplement(nullptr);
    }

    static ObjectPtr<TestWindow> open_window() {
        auto opened = make_object<TestWindow>();
        opened->state.init();
        script::bind_global_object(opened->state.context(), *opened);
        return opened;
    }

    ScriptVar eval(const std::string& code, const char* file = "test.js") {
        return window->state.eval(compiled(code), file);
    }

    // The text of the code's value, or of what it throws.
    std::string outcome(const std::string& code) {
        // The completion value of the try statement is the result: "5" gives "5", and "throw 'up'"
        // gives "up". The newline keeps a trailing line comment in the code from swallowing the
        // closing brace.
        return eval("try { " + code + "\n} catch (thrown) { String(thrown) }").toString();
    }

    void expect_outcomes(std::initializer_list<Case> cases) {
        // Cases run in order in the same global scope. A var declared in one is still there for
        // the next, although each runs inside a try block; a let would be gone.
        for (const Case& each : cases) EXPECT_EQ(outcome(each.code), each.expected) << each.code;
    }

    template <class T>
    void set_global(const char* name, const T& value) {
        ScriptVar::globalObject(ctx).setProperty(name, value);
    }

    void run_frame() {
        HtmlMgr::timeTick(0.016f);
        window->state.tick();
    }

    // The text of a promise's value, or "rejected: " and its reason.
    std::string settled(const std::string& promise) {
        // Cleared first so that an earlier result can't end the wait. Both callbacks store a
        // string, so a promise fulfilled with undefined gives "undefined" and still counts as
        // settled.
        eval("globalThis.settled = undefined; (" + promise +
             ").then(value => settled = String(value), reason => settled = 'rejected: ' + reason)");
        const auto result = [&] { return ScriptVar::globalObject(ctx).getProperty("settled"); };
        // The limit of 10000 frames, each at least a millisecond long, ends the wait for a promise
        // that stays pending.
        for (int frame = 0; frame < 10000 && result().isUndefined(); ++frame) {
            run_frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return result().toString();
    }

    void collect_garbage() { JS_RunGC(window->state.runtime()); }
    // An error that a test does not take fails it.
    std::vector<std::string> take_errors() { return std::exchange(errors, {}); }

    ObjectPtr<TestWindow> window;
    JSContext* ctx;
    // The lines of the script channel that are no uncaught errors, each behind its level.
    std::vector<std::string> console;

private:
    void write(uint64_t, ELogChannel channel, ELogLevel level, const char* text) override {
        const std::string_view line = text;
        // The prefix makes a line an error on whatever channel it comes, while an engine line
        // needs level Error. Other script lines go to console, as "1 hi" for "hi" at level 1, and
        // the rest are dropped.
        if (line.starts_with("[jserr] ") || (channel == ELogChannel::Engine && level == ELogLevel::Error)) {
            errors.emplace_back(line);
        } else if (channel == ELogChannel::Script) {
            console.push_back(std::to_string(static_cast<int>(level)) + " " + text);
        }
    }

    std::vector<std::string> errors;
};

}  // namespace orvane
