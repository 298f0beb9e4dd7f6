// Editable text in its two forms: the code points as they were typed, which edits and `value` work on, and
// the code points that are measured and drawn. Shaping may join, split and reorder them, so the two differ in
// length, and an offset into one must be converted before it indexes the other.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

class ShapedText {
public:
    ShapedText() = default;
    // `host_order` is set for a host that shapes and orders text itself.
    ShapedText(std::u32string logical, bool host_order);
    // Shows an asterisk for every code point.
    static ShapedText masked(std::u32string logical);

    std::u32string_view logical() const { return logical_; }
    std::u32string_view display() const { return display_; }
    size_t size() const { return logical_.size(); }
    bool empty() const { return logical_.empty(); }
    bool has_arabic() const { return has_arabic_; }

    // The ends of the two forms correspond; between them an offset keeps its number as far as it can.
    size_t to_display(size_t offset) const { return convert(offset, logical_, display_); }
    size_t to_logical(size_t offset) const { return convert(offset, display_, logical_); }

private:
    static size_t convert(size_t offset, std::u32string_view from, std::u32string_view to) {
        return offset < from.size() && offset < to.size() ? offset : to.size();
    }

    std::u32string logical_;
    std::u32string display_;
    bool has_arabic_ = false;
};

}  // namespace orvane
