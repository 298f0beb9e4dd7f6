#include "Texture.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "orvane/host_callbacks.h"

namespace host {
namespace {

constexpr std::string_view kGradientPrefix = "data:image/linear-gradient,";
constexpr uint32_t kGradientSide = 256;

// Reads the numbers of the next bracketed list, and leaves `text` behind it.
template <class Number, class... Base>
std::vector<Number> take_number_list(std::string_view& text, Base... base) {
    std::vector<Number> numbers;
    text.remove_prefix(std::min(text.find('['), text.size()));
    while (text.starts_with('[') || text.starts_with(',')) {
        Number number{};
        text = {std::from_chars(text.data() + 1, text.data() + text.size(), number, base...).ptr,
                text.data() + text.size()};
        numbers.push_back(number);
    }
    return numbers;
}

}  // namespace

std::optional<Texture> Texture::from_gradient(std::string_view name) {
    if (!name.starts_with(kGradientPrefix)) return std::nullopt;
    name.remove_prefix(kGradientPrefix.size());
    double degrees = 0;
    std::from_chars(name.data(), name.data() + name.size(), degrees);
    const std::vector<uint32_t> colors = take_number_list<uint32_t>(name, 16);
    const std::vector<double> percentages = take_number_list<double>(name);
    if (!std::isfinite(degrees) || colors.size() != percentages.size()) return std::nullopt;

    // 0 degrees points up. The line runs through the centre, and is just long enough to reach the corners.
    const double angle = degrees * std::numbers::pi / 180, centre = kGradientSide / 2.0;
    const double reach = centre * (std::abs(std::sin(angle)) + std::abs(std::cos(angle)));
    const double dx = reach * std::sin(angle), dy = -reach * std::cos(angle);
    const Owned<cairo_pattern_t, cairo_pattern_destroy> pattern(
        cairo_pattern_create_linear(centre - dx, centre - dy, centre + dx, centre + dy));
    for (size_t stop = 0; stop < colors.size(); ++stop) {
        const auto channel = [&](int shift) { return (colors[stop] >> shift & 0xFF) / 255.0; };
        cairo_pattern_add_color_stop_rgba(pattern.get(), percentages[stop] / 100, channel(24), channel(16),
                                          channel(8), channel(0));
    }

    Texture texture(kGradientSide, kGradientSide, OV_TEXTURE_RGBA8, 0);
    texture.gradient_ = true;
    const Context cr(cairo_create(texture.surface()));
    cairo_set_source(cr.get(), pattern.get());
    cairo_paint(cr.get());
    return texture;
}

Texture::Texture(uint32_t width, uint32_t height, uint32_t format, uint32_t flags)
    : surface_(
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height))),
      format_(format),
      premultiplied_((flags & OV_TEXTURE_PREMULTIPLIED) != 0) {}

void Texture::set_pixels(std::span<const uint8_t> pixels) {
    constexpr uint32_t kGrey = 0xFF808080;
    const size_t pixel_size = format_ == OV_TEXTURE_RGBA8 ? 4 : format_ == OV_TEXTURE_RGB8 ? 3 : 0;
    const size_t count = static_cast<size_t>(width()) * height();
    if (pixels.size() < count * pixel_size) return;

    const auto to_argb = [&](const uint8_t* rgba) {
        const uint32_t alpha = pixel_size == 4 ? rgba[3] : 255;
        const auto channel = [&](int i) { return premultiplied_ ? rgba[i] : (rgba[i] * alpha + 127) / 255; };
        return alpha << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
    };
    cairo_surface_flush(surface());
    // Rows of 32-bit pixels need no padding.
    auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface()));
    for (size_t i = 0; i < count; ++i) out[i] = pixel_size ? to_argb(&pixels[i * pixel_size]) : kGrey;
    cairo_surface_mark_dirty(surface());
}

}  // namespace host
