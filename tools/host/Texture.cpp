#include "Texture.h"

#include <algorithm>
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

// Cairo keeps its stops in order by walking the ones it has for each new one. Past this many, the texture is
// filled here instead, in one pass, to the same picture.
constexpr size_t kCairoStops = 64;

struct GradientStop {
    double offset;  // 0 to 1
    uint32_t rgba;
};

// The line from (x, y), which reaches its end colour at (x + dx, y + dy).
struct GradientLine {
    double x, y, dx, dy;
};

double channel(uint32_t rgba, int shift) {
    return (rgba >> shift & 0xFF) / 255.0;
}

void paint_with_cairo(cairo_surface_t* surface, const GradientLine& line,
                      const std::vector<GradientStop>& stops) {
    const Owned<cairo_pattern_t, cairo_pattern_destroy> pattern(
        cairo_pattern_create_linear(line.x, line.y, line.x + line.dx, line.y + line.dy));
    for (const GradientStop& stop : stops) {
        cairo_pattern_add_color_stop_rgba(pattern.get(), stop.offset, channel(stop.rgba, 24),
                                          channel(stop.rgba, 16), channel(stop.rgba, 8),
                                          channel(stop.rgba, 0));
    }
    const Context cr(cairo_create(surface));
    cairo_set_source(cr.get(), pattern.get());
    cairo_paint(cr.get());
}

// As Cairo paints it: stops of equal offsets keep their order, so the later one holds from there on; colour
// and alpha are interpolated apart and then premultiplied; beyond the ends the end colours go on.
uint32_t gradient_pixel(const std::vector<GradientStop>& stops, double position) {
    const auto after = std::ranges::upper_bound(stops, position, {}, &GradientStop::offset);
    const GradientStop& left = after == stops.begin() ? stops.front() : after[-1];
    const GradientStop& right = after == stops.end() ? stops.back() : *after;
    const double weight = &left == &right ? 0 : (position - left.offset) / (right.offset - left.offset);
    const auto mix = [&](int shift) {
        return channel(left.rgba, shift) + (channel(right.rgba, shift) - channel(left.rgba, shift)) * weight;
    };
    const double alpha = mix(0) * 255;
    const auto byte = [](double value) { return static_cast<uint32_t>(value + 0.5); };
    return byte(alpha) << 24 | byte(alpha * mix(24)) << 16 | byte(alpha * mix(16)) << 8 |
           byte(alpha * mix(8));
}

void paint_by_hand(cairo_surface_t* surface, const GradientLine& line, std::vector<GradientStop> stops) {
    std::ranges::stable_sort(stops, {}, &GradientStop::offset);
    const double length_squared = line.dx * line.dx + line.dy * line.dy;
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    cairo_surface_flush(surface);
    // Rows of 32-bit pixels need no padding.
    auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are sampled at their centres.
            const double along =
                ((x + 0.5 - line.x) * line.dx + (y + 0.5 - line.y) * line.dy) / length_squared;
            *out++ = gradient_pixel(stops, along);
        }
    }
    cairo_surface_mark_dirty(surface);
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

    std::vector<GradientStop> stops;
    stops.reserve(colors.size());
    for (size_t stop = 0; stop < colors.size(); ++stop) {
        // Cairo takes offsets between 0 and 1, and nothing can sort a NaN.
        const double offset = percentages[stop] / 100;
        stops.push_back({std::isnan(offset) ? 0 : std::clamp(offset, 0.0, 1.0), colors[stop]});
    }

    // 0 degrees points up. The line runs through the centre, and is just long enough to reach the corners.
    const double angle = degrees * std::numbers::pi / 180, centre = kGradientSide / 2.0;
    const double reach = centre * (std::abs(std::sin(angle)) + std::abs(std::cos(angle)));
    const double dx = reach * std::sin(angle), dy = -reach * std::cos(angle);
    const GradientLine line{centre - dx, centre - dy, 2 * dx, 2 * dy};

    Texture texture(kGradientSide, kGradientSide, OV_TEXTURE_RGBA8, 0);
    if (stops.size() <= kCairoStops) {
        paint_with_cairo(texture.surface(), line, stops);
    } else {
        paint_by_hand(texture.surface(), line, std::move(stops));
    }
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
