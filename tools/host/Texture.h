// A texture of the engine's, kept as a Cairo surface.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "drawing.h"

namespace host {

class Texture {
public:
    // `format` is an OvTextureFormat; `flags` are those of create_texture. It starts transparent.
    Texture(uint32_t width, uint32_t height, uint32_t format, uint32_t flags);

    // The picture for a name such as "data:image/linear-gradient,90,[ff0000ff,0000ffff],[0,100]": degrees,
    // colours and percentages. Nothing for any other name.
    static std::optional<Texture> from_gradient(std::string_view name);

    // Compressed formats, which a game would hand to its graphics card, show as plain grey.
    void set_pixels(std::span<const uint8_t> pixels);

    int width() const { return cairo_image_surface_get_width(surface()); }
    int height() const { return cairo_image_surface_get_height(surface()); }
    cairo_surface_t* surface() const { return surface_.get(); }

private:
    Surface surface_;
    uint32_t format_;
    bool premultiplied_;
};

}  // namespace host
