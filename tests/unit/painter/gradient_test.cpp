// How orvane-host paints the gradients that the engine names.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "host/Texture.h"

namespace host {
namespace {

struct Stop {
    uint32_t rgba;
    double percent;
};

std::string gradient_name(double degrees, const std::vector<Stop>& stops) {
    const auto number = [](double value) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    };
    std::string colors, percents;
    for (const Stop& stop : stops) {
        char color[9];
        std::snprintf(color, sizeof color, "%08x", stop.rgba);
        colors += (colors.empty() ? "" : ",") + std::string(color);
        percents += (percents.empty() ? "" : ",") + number(stop.percent);
    }
    return "data:image/linear-gradient," + number(degrees) + ",[" + colors + "],[" + percents + "]";
}

std::vector<uint8_t> bytes_of(const std::string& name) {
    const std::optional<Texture> texture = Texture::from_gradient(name);
    EXPECT_TRUE(texture) << name;
    if (!texture) return {};
    cairo_surface_flush(texture->surface());
    const uint8_t* data = cairo_image_surface_get_data(texture->surface());
    return {data, data + static_cast<size_t>(texture->width()) * texture->height() * 4};
}

// `count` stops with translucent colours, a hard stop, one out of order, and some beyond either end.
std::vector<Stop> varied_stops(size_t count) {
    std::vector<Stop> stops;
    uint32_t seed = 12345;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245 + 12345;
        const uint32_t alpha = i % 3 == 0 ? 0xFF : i % 5 == 0 ? 0 : (seed >> 4 & 0xFF);
        stops.push_back({(seed & 0xFFFFFF00) | alpha, -10 + 120.0 * static_cast<double>(i) / count});
    }
    stops[count / 2].percent = stops[count / 2 - 1].percent;
    std::swap(stops[count / 3].percent, stops[count / 3 + 1].percent);
    return stops;
}

// A stop written twice in a row draws nothing new, so each picture here must be that of the shorter list.
TEST(Gradients, ManyStopsPaintAsFewDo) {
    struct Case {
        size_t stops, total;
    };
    for (const auto [stops, total] : {Case{40, 65}, Case{64, 200}}) {
        for (double degrees : {0.0, 90.0, 135.0, 200.0, 33.5}) {
            const std::vector<Stop> few = varied_stops(stops);
            std::vector<Stop> many;
            for (size_t i = 0; i < total; ++i) {
                many.push_back(few[i * stops / total]);
            }
            const std::vector<uint8_t> expected = bytes_of(gradient_name(degrees, few));
            const std::vector<uint8_t> actual = bytes_of(gradient_name(degrees, many));
            ASSERT_EQ(actual.size(), expected.size());
            // Cairo places a pixel on the line in steps of 1/65536, so one within that of a hard stop may
            // take the colour of its other side.
            int off = 0;
            for (size_t i = 0; i < actual.size(); i += 4) {
                for (size_t channel = i; channel < i + 4; ++channel) {
                    if (std::abs(actual[channel] - expected[channel]) > 2) {
                        ++off;
                        break;
                    }
                }
            }
            EXPECT_LE(off, 4) << total << " stops at " << degrees << " degrees";
        }
    }
}

}  // namespace
}  // namespace host
