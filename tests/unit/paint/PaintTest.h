// A fixture that shows some markup and describes the frame in few words.
#pragma once

#include <gmock/gmock.h>

#include "common/public/string_util.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/window/H5Window.h"
#include "support/RecordingHost.h"

namespace orvane::test {

class PaintTest : public testing::Test {
protected:
    PaintTest() = default;
    // For a host whose callbacks differ from the recording host's own.
    explicit PaintTest(const std::function<void(OvHostCallbacks&)>& customise) : host(customise) {}

    // Every div is a red 20 by 20 box unless it says otherwise; a character is 5 by 10 pixels.
    void show(const std::string& body) {
        if (window_) window_->destroy();
        window_ = &host.create_window();
        window_->load_html(
            "<html><head><style>body { font-size: 10px; overflow: visible } "
            "div { width: 20px; height: 20px; background-color: red }</style></head><body>" +
            body + "</body></html>");
        host.run_frames(3);
    }

    // The page's script; every element with an id is reached as $("id").
    void run(const std::string& code) {
        const std::string result =
            window().eval("globalThis.$ = (id) => document.getElementById(id);" + code);
        EXPECT_THAT(result, testing::Not(testing::StartsWith("threw")));
        host.run_frames(3);
    }

    TestWindow& window() { return *window_; }
    H5Document& document() {
        void* vm[2] = {};
        OvGetWindowVM(window().handle, vm);
        return *H5Window::find_by_script_state(static_cast<JSContext*>(vm[1]))->get_document();
    }

    // The ids of the filled boxes, and the texts, in paint order.
    std::string order() {
        std::vector<std::string> names;
        for (const host::Command& command : window().frame) {
            if (command.type == OV_CMD_RECT) names.push_back(command.element_id);
            if (command.type == OV_CMD_TEXT) names.push_back(command.text);
        }
        return join_string(names, " ");
    }

    // Every command inside the body's own group.
    std::string outline() {
        constexpr const char* kNames[] = {"",       "group(", ")",    "clip(", ")",    "text",
                                          "blur",   "border", "rect", "image", "line", "slot(",
                                          "layer(", ")",      ")",    "shadow"};
        std::vector<std::string> names;
        const host::Frame& frame = window().frame;
        for (size_t i = 1; i + 1 < frame.size(); ++i) names.push_back(kNames[frame[i].type]);
        return join_string(names, " ");
    }

    // Each text with its place in the enclosing group, as "text@x,y", separated by bars.
    std::string placed_texts() {
        std::vector<std::string> texts;
        for (const host::Command& command : window().frame) {
            const auto* text = std::get_if<OvDrawTextBuffer>(&command.record);
            if (!text) continue;
            texts.push_back(string_format("%s@%g,%g", command.text.c_str(), text->matrix.e + text->box.x,
                                          text->matrix.f + text->box.y));
        }
        return join_string(texts, "|");
    }

    void TearDown() override { EXPECT_THAT(host.take_problems(), testing::IsEmpty()); }

    RecordingHost host;

private:
    TestWindow* window_ = nullptr;
};

// Markup, and what one of the fixture's descriptions must say of it.
struct PaintCase {
    std::string markup;
    std::string expected;
};

}  // namespace orvane::test
