/*
 * Hands fonts to the engine by number. create_font stores a font in the current host's resources
 * under a new handle, and the width callbacks find it again by that handle. Once a handle is
 * deleted, or if it was never given out, text and characters measure 0 in it.
 */
#include "Host.h"

namespace host {
namespace {

int32_t create_font(uint32_t, const char* face, uint32_t size, uint32_t weight, uint32_t, uint32_t italic,
                    OvFontMetrics* metrics) {
    // Raised before use, so the first handle is 1 and 0 is left to mean failure.
    static int32_t last_handle = 0;
    Host& host = Host::current();
    auto font =
        host.options.fixed_font ? make_fixed_font(size) : make_system_font(face, size, weight, italic != 0);
    if (!font) return 0;
    *metrics = font->metrics();
    host.resources.fonts[++last_handle] = std::move(font);
    return last_handle;
}

Font* find_font(int32_t handle) {
    const auto& fonts = Host::current().resources.fonts;
    const auto found = fonts.find(handle);
    return found == fonts.end() ? nullptr : found->second.get();
}

}  // namespace

void add_font_callbacks(OvHostCallbacks& callbacks) {
    callbacks.create_font = create_font;
    callbacks.delete_font = [](uint32_t, int32_t handle) { Host::current().resources.fonts.erase(handle); };
    callbacks.text_width = [](uint32_t, const char* text, uint32_t length, uint32_t, int32_t handle) {
        Font* font = find_font(handle);
        return font ? font->width({text, length}) : 0.0f;
    };
    callbacks.char_width = [](uint32_t, uint32_t character, int32_t handle) {
        Font* font = find_font(handle);
        return font ? font->advance(character) : 0.0f;
    };
    // 96 pixels and 72 points to the inch.
    callbacks.points_to_pixels = [](int32_t points) {
        // The product is taken in 64 bits so that it cannot overflow. 12 points give 1152 / 72 =
        // 16 pixels; fractions are cut off, so 10 points give 13.
        return static_cast<int32_t>(int64_t{points} * 96 / 72);
    };
}

}  // namespace host
