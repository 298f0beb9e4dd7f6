// Fonts that measure and outline text one character at a time, the way the engine lays it out.
#pragma once

#include <cairo.h>

#include <memory>
#include <string_view>

#include "orvane/host_callbacks.h"

namespace host {

class Font {
public:
    virtual ~Font() = default;

    virtual OvFontMetrics metrics() const = 0;
    virtual float advance(char32_t character) = 0;

    float width(std::string_view text);
    // Adds the outline of a line of text whose top left corner is `origin` to the current path.
    void add_outline(cairo_t* cr, std::string_view text, OvPoint origin, float letter_spacing);

private:
    virtual void add_glyph(cairo_t* cr, char32_t character, double x, double baseline) = 0;
};

// The installed font closest to a CSS family list, falling back to others for characters that it lacks.
// Null when the system has no fonts.
std::unique_ptr<Font> make_system_font(std::string_view families, uint32_t size, uint32_t weight,
                                       bool italic);

// The same on every machine: each character is a box, half the size wide and the size high.
std::unique_ptr<Font> make_fixed_font(uint32_t size);

// Frees what Cairo and Fontconfig keep for the process. Every font and surface must be gone.
void release_font_caches();

}  // namespace host
