// The values that the page window's input operations exchange with their callers.
#pragma once

#include <cstdint>

#include "common/public/geometry.h"

namespace orvane {

// The mouse as one report of the host leaves it.
struct MouseRecord {
    // The only button that presses, drags and clicks.
    static constexpr uint32_t kPrimaryButton = 1;

    Point position;  // In window pixels.
    float wheel_vertical = 0;
    float wheel_horizontal = 0;
    uint32_t buttons = 0;  // Those that are held.

    bool is_pressed() const { return (buttons & kPrimaryButton) != 0; }
};

// What a text from the host does to the value of the element that is being edited.
enum class TextEntry : uint8_t {
    Insert,   // At the caret.
    Replace,  // It becomes the whole value.
    Commit,   // Likewise, as the result of the host's own text field.
    Finish,   // A commit that ends the editing.
};

// Hosts receive it by number.
enum class TextEntryResult : int32_t { Done = 0, NoPage = -988, NoDocument = -994, NoTarget = -999 };

}  // namespace orvane
