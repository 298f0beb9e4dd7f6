// The window-level services that a page window asks of its host. The host's window object implements it.
// Host thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/public/geometry.h"
#include "common/public/km_object.h"

namespace orvane {

class ScriptExternal;

// Hosts receive it by number.
enum class KeyboardType : std::uint8_t { Text, Number, Password, MultiLine };

// What the host's text input starts from.
struct InputMethodRequest {
    KeyboardType keyboard = KeyboardType::Text;
    std::string_view text;
    std::string_view placeholder;
    std::uint32_t selection_start = 0;
    std::uint32_t selection_end = 0;
    Rect input_rect;
};

class IKMWindow {
public:
    // Receives the host's answer: the id of the window it opened.
    using OpenCompletion = std::function<void(std::int64_t result)>;

    // Takes effect at the end of the frame. With `in_place` the URL replaces this window's page, and the
    // completion, which may be empty, is never called.
    virtual void open(std::string_view url, bool in_place, OpenCompletion completion) = 0;
    virtual void close() = 0;

    virtual void alert(std::string_view message) = 0;
    virtual bool confirm(std::string_view message) = 0;
    virtual std::string prompt(std::string_view message, std::string_view default_text) = 0;

    virtual void move_by(int dx, int dy) = 0;
    virtual void move_to(int x, int y) = 0;
    virtual void resize_by(int dw, int dh) = 0;
    virtual void resize_to(int width, int height) = 0;
    virtual void scroll_by(int dx, int dy) = 0;
    virtual void scroll_to(int x, int y) = 0;

    // The serial of the host's window object, not the id that the host gave it.
    virtual std::uint32_t get_window_id() const = 0;
    virtual void set_window_pass(bool pass) = 0;
    virtual void set_window_priority(int priority) = 0;

    // Both are true when the host did it.
    virtual bool show_input_method(const InputMethodRequest& request) = 0;
    virtual bool hide_input_method() = 0;

    // Empty when the clipboard holds no text.
    virtual std::string get_clipboard_text() = 0;
    virtual void set_clipboard_text(std::string_view text) = 0;

    // Where a plain `external` object sends the page's messages. A host with a subclass of its own gets none.
    virtual void receive_page_message(std::string_view text) {}
    // True while the host's request to destroy the window or to load another page waits for the host's
    // call to end: a page that the present one began is not built meanwhile.
    virtual bool is_replacing_page() const { return false; }
    // Makes the `external` object of the current page.
    virtual ObjectPtr<ScriptExternal> create_external() = 0;
    // `has_source` is false when the text mentions "jsbytecode".
    virtual void report_script_error(bool has_source, std::string_view text) = 0;

protected:
    ~IKMWindow() = default;
};

}  // namespace orvane
