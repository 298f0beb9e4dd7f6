// A key went down ("keydown", which "onkeypress" receives too) or up ("keyup").
#pragma once

#include "core/script/ElementEvent.h"

namespace orvane {

// Each modifier has two bits, for its left and its right key.
enum class KeyModifier : uint8_t { Alt = 0x03, Control = 0x0C, Shift = 0x30, Meta = 0xC0 };

class KeyboardEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(KeyboardEvent);

    KeyboardEvent(EventTarget* target, std::string_view type, int32_t key, uint8_t modifiers)
        : ElementEvent(target, type), key_(key), modifiers_(modifiers) {}

    // The host's key code.
    int32_t key() const { return key_; }
    uint8_t modifiers() const { return modifiers_; }
    bool holds(KeyModifier modifier) const { return (modifiers_ & static_cast<uint8_t>(modifier)) != 0; }
    bool altKey() const { return holds(KeyModifier::Alt); }
    bool ctrlKey() const { return holds(KeyModifier::Control); }
    bool shiftKey() const { return holds(KeyModifier::Shift); }
    bool metaKey() const { return holds(KeyModifier::Meta); }

    // Script has claimed the key.
    bool hasHandled() const { return has_handled_; }

private:
    int32_t key_;
    uint8_t modifiers_;
    bool has_handled_ = false;
};

}  // namespace orvane
