// How the host's text reaches an editable element, and how the page window learns what the host's own text
// input must show. Texts are UTF-8; positions count code points. Host thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/html/window/IKMWindow.h"

namespace orvane {

class IInputMethod {
public:
    static constexpr uint32_t kNoPosition = UINT32_MAX;

    // Inserts at the caret in place of the selection; with `replace` the text becomes the whole value.
    virtual void input_text(std::string_view text, bool replace) = 0;
    // The text becomes the whole value.
    virtual void commit_text(std::string_view text) = 0;
    // The host has ended the editing: a last commit follows, and then the loss of the focus.
    virtual void set_input_finished(bool /*finished*/) {}

    virtual KeyboardType get_keyboard_type() const = 0;
    // Both views are good until the element changes.
    virtual std::string_view get_text_buffer() = 0;
    virtual std::string_view get_placeholder() const = 0;
    virtual uint32_t get_selection_start() const { return kNoPosition; }
    virtual uint32_t get_selection_end() const { return kNoPosition; }
    // In window pixels.
    virtual Rect get_input_rect() = 0;

protected:
    ~IInputMethod() = default;
};

}  // namespace orvane
