// Typed access to an element's declared style. Declarations remember their parsed value, so a read costs a
// look-up by atom and, for an absent property, little more than one bit test.
#pragma once

#include <string_view>

#include "core/html/dom/H5ElementTag.h"
#include "platform/compiler.h"

namespace orvane {

// Whether a property that the element does not declare is taken from the nearest ancestor that does. The
// value "inherit" climbs to the parent either way.
enum class Inherit : bool { No, Yes };

// Whether a style pass may take the property from an ancestor that declares it: every name that is read with
// Inherit::Yes, and those of the font, which an element otherwise copies from its parent. A change to any
// other declaration reaches only descendants that declare the value "inherit".
bool is_inherited_property(Atom name);

class H5CssStyleReader {
public:
    explicit H5CssStyleReader(const H5ElementTag& element) : element_(element) {}

    // The declaration in force, or null. Every read comes through here, most of them for an absent property.
    OV_ALWAYS_INLINE const H5PropertyValue* find(Atom name, Inherit inherit = Inherit::No) const {
        const H5PropertyValue* own = element_.get_declared_style().find(name);
        const bool is_settled = own ? !own->is_inherit() : inherit == Inherit::No;
        return is_settled ? own : element_.find_style_property(name, inherit == Inherit::Yes);
    }

    std::string_view read_text(Atom name, std::string_view fallback, Inherit inherit = Inherit::No) const {
        const H5PropertyValue* declaration = find(name, inherit);
        return declaration ? declaration->value() : fallback;
    }

    // `fallback` also stands in for a word that is not in `keywords`.
    template <typename Enum>
    Enum read_keyword(Atom name, std::string_view keywords, Enum fallback,
                      Inherit inherit = Inherit::No) const {
        const H5PropertyValue* declaration = find(name, inherit);
        return declaration ? static_cast<Enum>(declaration->as_keyword(keywords, static_cast<int>(fallback)))
                           : fallback;
    }

    // Here a word that is not in `keywords` has a meaning of its own.
    template <typename Enum>
    Enum read_keyword(Atom name, std::string_view keywords, Enum when_absent, Enum when_unknown) const {
        return find(name) ? read_keyword(name, keywords, when_unknown) : when_absent;
    }

    int read_int(Atom name, int fallback) const {
        const H5PropertyValue* declaration = find(name);
        return declaration ? declaration->as_integer() : fallback;
    }

    // The leading number, whatever follows it.
    float read_number(Atom name, float fallback, Inherit inherit = Inherit::No) const {
        const H5PropertyValue* declaration = find(name, inherit);
        return declaration ? declaration->as_number() : fallback;
    }

    // A number, or a percentage as a fraction.
    float read_float(Atom name, float fallback) const {
        const H5PropertyValue* declaration = find(name);
        return declaration ? declaration->as_number_or_percent() : fallback;
    }

    // A declared text that is no colour gives opaque black, not `fallback`.
    WebColor read_color(Atom name, WebColor fallback = {}, Inherit inherit = Inherit::No) const {
        const H5PropertyValue* declaration = find(name, inherit);
        return declaration ? declaration->as_color() : fallback;
    }

    H5CssLength read_length(Atom name, H5CssLength fallback, std::string_view keywords = {}) const {
        const H5PropertyValue* declaration = find(name);
        return declaration ? normalise(declaration->as_length(keywords)) : fallback;
    }

    // Any type with a static `from_string`.
    template <typename T>
    T read(Atom name, const T& fallback = {}, Inherit inherit = Inherit::No) const {
        const H5PropertyValue* declaration = find(name, inherit);
        return declaration ? declaration->as<T>() : fallback;
    }

    // From the longhands of "box-shadow". Their "inset" is never read.
    H5CssBoxShadow read_box_shadow() const;

    H5CssLength parse_length_value(std::string_view text) const {
        return normalise(H5CssLength::fromString(text));
    }

    // Absolute and font-relative lengths become whole pixels, as long as the element has a document.
    H5CssLength normalise(H5CssLength length) const {
        const bool is_final =
            length.unit == CssUnit::Px || length.unit == CssUnit::None || length.is_percent();
        return is_final ? length : convert_to_pixels(length);
    }

private:
    H5CssLength convert_to_pixels(H5CssLength length) const;

    const H5ElementTag& element_;
};

}  // namespace orvane
