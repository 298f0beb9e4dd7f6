// Start-up with a table that lacks entries, and the exports outside the span from OvInitPlugin to
// OvShutdownPlugin or on another thread than its caller's. Each case runs in a child process of its own, so
// that one that dies by a signal fails alone; the child's exit code and standard error carry its findings.
#include <gmock/gmock.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Drives the plugin's exported functions in child processes and judges them by exit code and
// standard error. Two tables pair the names of the host's callbacks with their byte offsets;
// run_a_page_without zeroes the chosen entries, runs a page and prints the problems, which the
// tests search for the entry's name or for "shown". call_every_export passes one window handle
// through the exports and returns how many gave a real answer, which must be none before the start
// and after the shutdown. On a second thread the same walk is matched against kRefusals, line by
// line, and the differences are printed as a list of faults.
struct Entry {
    const char* name;
    size_t offset;
};

// Name and offset come from the same token, so the text looked for in the error output cannot
// drift from the entry that was zeroed.
#define OV_ENTRY(field)                          \
    Entry {                                      \
#field, offsetof(OvHostCallbacks, field) \
    }

// The logger must stay first: the test that runs without one takes it as kOptional[0].
constexpr Entry kOptional[] = {
    OV_ENTRY(log_message),       OV_ENTRY(window_notify),      OV_ENTRY(is_external_image),
    OV_ENTRY(mount_attachment),  OV_ENTRY(release_attachment), OV_ENTRY(script_error),
    OV_ENTRY(request_load_sync),
};

// host_alloc must stay first: it is used as kRequired[0], and another test expects its name when
// the whole table is empty.
constexpr Entry kRequired[] = {
    OV_ENTRY(host_alloc),
    OV_ENTRY(host_free),
    OV_ENTRY(load_file),
    OV_ENTRY(unload_file),
    OV_ENTRY(request_load),
    OV_ENTRY(points_to_pixels),
    OV_ENTRY(external_message),
    OV_ENTRY(rpc_post),
    OV_ENTRY(create_font),
    OV_ENTRY(delete_font),
    OV_ENTRY(text_width),
    OV_ENTRY(create_texture),
    OV_ENTRY(get_texture_size),
    OV_ENTRY(update_texture),
    OV_ENTRY(release_texture),
    OV_ENTRY(submit_frame),
    OV_ENTRY(show_modal),
    OV_ENTRY(show_input_method),
    OV_ENTRY(hide_input_method),
    OV_ENTRY(set_cursor),
    OV_ENTRY(script_created),
    OV_ENTRY(page_loaded),
    OV_ENTRY(open_url),
    OV_ENTRY(set_window_pass),
    OV_ENTRY(set_window_priority),
    OV_ENTRY(close_window),
    OV_ENTRY(alert),
    OV_ENTRY(confirm),
    OV_ENTRY(move_by),
    OV_ENTRY(move_to),
    OV_ENTRY(resize_by),
    OV_ENTRY(resize_to),
    OV_ENTRY(scroll_by),
    OV_ENTRY(scroll_to),
    OV_ENTRY(char_width),
    OV_ENTRY(query_texture_formats),
    OV_ENTRY(script_destroyed),
    OV_ENTRY(to_data_url),
    OV_ENTRY(free_data_url),
    OV_ENTRY(get_clipboard_text),
    OV_ENTRY(free_clipboard_text),
    OV_ENTRY(set_clipboard_text),
};

// Compares counts: a callback added to the struct but to neither list stops the build here, so new
// entries have to be sorted into required or optional.
static_assert((std::size(kOptional) + std::size(kRequired)) * sizeof(void*) == sizeof(OvHostCallbacks));

// What a game's first page does with the engine: styles, text, a cursor, an image, script, and a window that
// is destroyed at the end.
constexpr char kPage[] = R"(<html><head><link rel="stylesheet" href="page.css"></head><body>
    <div id="a" style="cursor:pointer; width:50px; height:50px">text</div>
    <img src="data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=">
    <script>document.getElementById('a').innerText = 'from script'; console.log('ran')</script></body></html>)";

// Leaves out the entries named, runs the page, and writes to standard error what the host was told of
// problems, and "shown" when a frame came. Then ends the process, leaving out what static objects would do.
[[noreturn]] void run_a_page_without(std::initializer_list<Entry> missing) {
    // Both results live outside the block below, so they outlast the host and can be printed once
    // it is gone.
    std::vector<std::string> problems;
    bool shown = false;
    {
        // Static because the lambda below captures nothing and could not otherwise reach the
        // offsets.
        static std::vector<size_t> offsets;
        for (const Entry& entry : missing) offsets.push_back(entry.offset);
        RecordingHost host([](OvHostCallbacks& table) {
            // Zero bytes over one pointer-sized entry make it null, as if the host had never
            // filled it in.
            for (size_t offset : offsets)
                std::memset(reinterpret_cast<char*>(&table) + offset, 0, sizeof(void*));
        });
        host.files["unity://ui/page.html"] = kPage;
        host.files["unity://ui/page.css"] = "div { color: blue }";
        TestWindow& window = host.create_window();
        OvLoadUrl(window.handle, "unity://ui/page.html");
        host.run_frames(10);
        OvOnMouseEvent(window.handle, 10, 10, 0, 0, 0, false);
        host.run_frames(2);
        shown = window.submissions > 0;
        // The window goes before the problems are taken, so what its teardown reports is among
        // them.
        window.destroy();
        problems = host.take_problems();
    }
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (shown) std::fprintf(stderr, "shown\n");
    // std::_Exit need not write out buffered output, so this has to come first.
    std::fflush(stderr);
    std::_Exit(0);
}

class Startup : public testing::Test {
protected:
    // In this style the child starts the test program anew and runs the test up to its death
    // statement, so it does not inherit the threads or the engine state of the parent.
    Startup() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Startup, EachMissingRequiredCallbackIsNamedAndTheEngineStaysOff) {
    for (const Entry& entry : kRequired) {
        // The exit code must be 0 as well, so a start-up that names the entry and then crashes
        // still fails.
        EXPECT_EXIT(run_a_page_without({entry}), testing::ExitedWithCode(0),
                    AllOf(HasSubstr(entry.name), Not(HasSubstr("shown"))))
            << entry.name;
    }
}

TEST_F(Startup, WithoutALoggerTheMissingCallbackGoesToStandardError) {
    // Both the logger and host_alloc are left out, so the message has no callback to go through
    // and must still reach standard error.
    EXPECT_EXIT(run_a_page_without({kOptional[0], kRequired[0]}), testing::ExitedWithCode(0),
                AllOf(HasSubstr(kRequired[0].name), Not(HasSubstr("shown"))));
}

TEST_F(Startup, OptionalCallbacksMayBeLeftOut) {
    for (const Entry& entry : kOptional) {
        // A shown frame is enough here; problems that are reported as well do not fail the case.
        EXPECT_EXIT(run_a_page_without({entry}), testing::ExitedWithCode(0), HasSubstr("shown"))
            << entry.name;
    }
}

// Calls every export that needs the engine, and counts the results that are not zero, false or null.
int call_every_export(OvWindow* window) {
    int answers = 0;
    // Compares with a value-initialised result of the same type, so one lambda serves pointers,
    // numbers and booleans.
    const auto count = [&answers](auto result) { answers += result != decltype(result){}; };
    count(OvCreateWindow(7));
    OvTickPlugin(1);
    OvEnterBackground();
    OvEnterForeground();
    OvSetHttpCacheEnable(false);
    OvUseSourceMap(true);
    OvInitVG(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    int delegate;
    OvInitVideoDelegate(&delegate, &delegate, &delegate, &delegate);
    OvFrameStart();
    OvBeginProfile("zone");
    OvEndProfile();
    OvOnGamepadConnected(0, "pad");
    OvOnGamepadDisconnected(0);

    OvSetResolution(window, 10, 10);
    OvUpdateResolution(window, 10, 10);
    OvSetScreenSize(window, 10, 10);
    OvSetDefaultFont(window, "sans", 12);
    OvInvalidateFontCharCache(window);
    OvLoadUrl(window, "unity://ui/page.html");
    // The length 6 is that of "<body>" without its terminating null.
    OvLoadPageFromData(window, reinterpret_cast<const uint8_t*>("<body>"), 6, "page.html");
    OvUpdateWindow(window, 1);
    OvPaintWindow(window);
    OvRepaint(window);
    count(OvGetWindowInfo(window));
    OvUpdateMemory(window);
    void* vm[2] = {};
    count(OvGetWindowVM(window, vm));
    OvDoString(window, "1", "a.js", false);
    OvDoBuffer(window, reinterpret_cast<const uint8_t*>("1"), 1, "a.js", false);
    OvSendMessage(window, "m");
    OvOnRpcMessage(window, "m");
    OvOnVelkorMessage(window, "{}");
    OvOnVelkorData(window, "{}", 2);
    OvCreateScriptGlobal(window, "g");
    OvSetScriptGlobalNumber(window, "g", "n", 1);
    count(OvGetScriptGlobalNumber(window, "g", "n"));
    OvSetScriptGlobalString(window, "g", "s", "t");
    count(OvGetScriptGlobalString(window, "g", "s"));
    OvSetScriptGlobalBoolean(window, "g", "b", true);
    count(OvGetScriptGlobalBoolean(window, "g", "b"));

    count(OvOnMouseEvent(window, 1, 1, 0, 0, OV_BUTTON_PRIMARY, true));
    count(OvOnTouchEvent(window, 1, 1, 1, OV_TOUCH_BEGAN));
    count(OvOnKeyEvent(window, 13, 0, true));
    // Here "nothing" is a code of its own and not zero, so count would take a refusal for an
    // answer.
    answers += OvOnKeyBoardInput(window, "t", true, true, false) != OV_TEXT_INPUT_NO_PAGE;
    count(OvOnGamepadEvent(window, OV_GAMEPAD_STICK_X, 0, 1, true));

    const OvHostBuffer bytes{const_cast<char*>("x"), 1};
    // Requests 1, 2 and 3 are answered, one call each; the test on another thread expects exactly
    // three refusals from this.
    for (uint32_t request = 1; request < 4; ++request) OvDispatchCallback(1, request, 0, &bytes);
    OvOnSlotAttachmentMounted(window, 1, true);
    count(OvGetAttachmentHandleById(window, "a"));
    OvConfirmExternalImage(1, "a.png", nullptr, true);
    OvHostBuffer file{};
    // The two file calls are the ones that still answer on another thread, and together they add 2
    // to the result. The unload takes the pointer that the load wrote, or null if it wrote none.
    count(OvLoadFile(ORVANE_SOURCE_DIR "/README.md", &file));
    count(OvUnloadFile(file.data));
    // Destroying and shutting down come last, since the calls above would have nothing left to act
    // on.
    OvDestroyWindow(window);
    OvShutdownPlugin();
    return answers;
}

TEST_F(Startup, BeforeInitEveryExportDoesNothing) {
    // The version can be asked for without a start, so it is checked in this process and not in a
    // child.
    EXPECT_STREQ(OvGetVersion(), "1.9.13");
    // The canvas renderer given too early is the one drop that would pass unseen: it says so.
    EXPECT_EXIT(std::_Exit(call_every_export(nullptr)), testing::ExitedWithCode(0),
                HasSubstr("OvInitVG: called before OvInitPlugin"));
    // A table of null entries and then no table at all: neither attempt may start the engine, so
    // the exports must behave as they did before.
    OvHostCallbacks incomplete{};
    EXPECT_EXIT(
        {
            OvInitPlugin(&incomplete, nullptr);
            OvInitPlugin(nullptr, nullptr);
            std::_Exit(call_every_export(nullptr));
        },
        testing::ExitedWithCode(0), HasSubstr("host_alloc"));
}

// What a second start and call_every_export refuse on another thread than the host's, each export once but
// the answer, which it makes three times. The file helpers take any thread.
const std::map<std::string, std::string> kRefusals = {
    {"OvInitPlugin", ""},
    {"OvCreateWindow", "returns null"},
    {"OvTickPlugin", ""},
    {"OvEnterBackground", ""},
    {"OvEnterForeground", ""},
    {"OvSetHttpCacheEnable", ""},
    {"OvUseSourceMap", ""},
    {"OvInitVG", ""},
    {"OvInitVideoDelegate", ""},
    {"OvFrameStart", ""},
    {"OvBeginProfile", ""},
    {"OvEndProfile", ""},
    {"OvOnGamepadConnected", ""},
    {"OvOnGamepadDisconnected", ""},
    {"OvSetResolution", ""},
    {"OvUpdateResolution", ""},
    {"OvSetScreenSize", ""},
    {"OvSetDefaultFont", ""},
    {"OvInvalidateFontCharCache", ""},
    {"OvLoadUrl", ""},
    {"OvLoadPageFromData", ""},
    {"OvUpdateWindow", ""},
    {"OvPaintWindow", ""},
    {"OvRepaint", ""},
    {"OvGetWindowInfo", "returns null"},
    {"OvUpdateMemory", ""},
    {"OvGetWindowVM", "returns false"},
    {"OvDoString", ""},
    {"OvDoBuffer", ""},
    {"OvSendMessage", ""},
    {"OvOnRpcMessage", ""},
    {"OvOnVelkorMessage", ""},
    {"OvOnVelkorData", ""},
    {"OvCreateScriptGlobal", ""},
    {"OvSetScriptGlobalNumber", ""},
    {"OvGetScriptGlobalNumber", "returns 0"},
    {"OvSetScriptGlobalString", ""},
    {"OvGetScriptGlobalString", "returns null"},
    {"OvSetScriptGlobalBoolean", ""},
    {"OvGetScriptGlobalBoolean", "returns false"},
    {"OvOnMouseEvent", "returns false"},
    {"OvOnTouchEvent", "returns false"},
    {"OvOnKeyEvent", "returns false"},
    {"OvOnKeyBoardInput", "returns -988"},
    {"OvOnGamepadEvent", "returns false"},
    {"OvOnSlotAttachmentMounted", ""},
    {"OvGetAttachmentHandleById", "returns 0"},
    {"OvConfirmExternalImage", ""},
    {"OvDestroyWindow", ""},
    {"OvShutdownPlugin", ""},
};

// Runs call_every_export on a second thread, and writes to standard error what differed from kRefusals.
[[noreturn]] void call_every_export_from_another_thread() {
    // Differences are collected and not asserted, because this runs in the child and only its
    // output reaches the test.
    std::string faults;
    {
        // A copy of the host's full table, so that the second OvInitPlugin is refused for its
        // thread and not for a missing entry. It is static because the lambda captures nothing.
        static OvHostCallbacks table;
        RecordingHost host([](OvHostCallbacks& callbacks) { table = callbacks; });
        host.files["unity://ui/page.html"] = kPage;
        host.files["unity://ui/page.css"] = "div { color: blue }";
        TestWindow& window = host.create_window();
        window.load_url("unity://ui/page.html");
        // Throws away what loading the page reported, so that the lines read below come from the
        // other thread alone.
        host.take_problems();
        // A value that call_every_export cannot return, so it cannot pass for a result.
        int answers = -1;
        // The join comes before the answers and the problems are read, so the two threads never
        // use them at once.
        std::thread([&] {
            OvInitPlugin(&table, host.writable_path.c_str());
            answers = call_every_export(window.handle);
        }).join();

        std::map<std::string, std::string> refused;
        for (const std::string& line : host.take_problems()) {
            // A line without a colon becomes the name as a whole; the comparison below then sees
            // an empty rest and files the line as unexpected.
            const std::string name = line.substr(0, line.find(':'));
            constexpr std::string_view kSaid =
                ": called on a thread other than the one that called OvInitPlugin";
            const size_t tail = line.find(", so it does nothing");
            if (line.substr(name.size(), kSaid.size()) != kSaid || tail == line.npos) {
                faults += "unexpected: " + line + "; ";
                continue;
            }
            // The phrase found is 20 characters long, and five more are skipped to reach a value
            // such as "returns null". The minimum keeps the start inside a line that ends sooner,
            // which gives the empty value that kRefusals holds for exports without a result.
            const std::string value = line.substr(std::min(line.size(), tail + 25));
            // This export is called three times, so its refusals are tallied as one bar each and
            // not taken for duplicates.
            if (name == "OvDispatchCallback") {
                refused[name] += "|";
            } else if (!refused.emplace(name, value).second) {
                faults += "twice: " + name + "; ";
            }
        }
        // The loop above finds lines that are wrong or doubled; this one finds exports that stayed
        // silent or named another value.
        for (const auto& [name, value] : kRefusals) {
            const auto found = refused.find(name);
            if (found == refused.end()) {
                faults += "not refused: " + name + "; ";
            } else if (found->second != value) {
                faults += name + " " + found->second + "; ";
            }
        }
        // If there was no such refusal, the lookup makes an empty entry, which differs from three
        // bars and is reported.
        if (refused["OvDispatchCallback"] != "|||") faults += "the answers; ";
        // The two are OvLoadFile and OvUnloadFile; one more would mean that a refused export had
        // answered.
        if (answers != 2) faults += "the file helpers do not work; ";
        // The window, its page and the engine are as they were, on the host's thread.
        host.run_frames();
        // The text is what the page's own script set, and `g` would exist if OvCreateScriptGlobal
        // had got through from the other thread.
        if (window.eval("[document.getElementById('a').innerText, typeof g]") != "from script,undefined" ||
            !OvGetWindowInfo(window.handle)) {
            faults += "the page changed";
        }
    }
    // The brackets let the test tell an empty list from the start of a longer one.
    std::fprintf(stderr, "faults: [%s]\n", faults.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

TEST_F(Startup, OnAnotherThreadEveryExportSaysSoAndDoesNothing) {
    EXPECT_EXIT(call_every_export_from_another_thread(), testing::ExitedWithCode(0), HasSubstr("faults: []"));
}

TEST_F(Startup, AfterShutdownEveryExportDoesNothingEvenWithAWindowOfBefore) {
    // The process ends inside the statement, while the host object still exists, so its destructor
    // never runs on an engine that is shut down. The handle was valid until the shutdown, and even
    // the file helpers must give no answer now.
    EXPECT_EXIT(
        {
            RecordingHost host;
            host.files["unity://ui/page.html"] = kPage;
            host.files["unity://ui/page.css"] = "div { color: blue }";
            TestWindow& window = host.create_window();
            window.load_url("unity://ui/page.html");
            OvShutdownPlugin();
            std::_Exit(call_every_export(window.handle));
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvane::test
