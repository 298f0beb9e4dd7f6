// The command line of orvane-host.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "orvane/host_callbacks.h"

namespace host {

// The command line, or a file that it names, cannot be used.
struct UsageError : std::runtime_error {
    using runtime_error::runtime_error;
};

inline constexpr uint32_t kLargestSide = 16384;

// The whole text must be a number in that range. Throws UsageError.
template <typename T>
T parse_number(std::string_view text, T lowest, T highest) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= lowest && value <= highest)) {
        throw UsageError("bad number \"" + std::string(text) + "\"");
    }
    return value;
}

struct Options {
    std::string url;
    uint32_t width = 1280;
    uint32_t height = 720;

    std::optional<uint32_t> frames;
    std::optional<double> seconds;
    std::string until;
    std::string input;

    std::string screenshot;
    std::string dump_frame;
    std::string writable_path;

    bool fixed_font = false;
    OvCapabilities capabilities{.texture_formats = 1u << OV_TEXTURE_RGBA8};
    bool help = false;
};

// Throws UsageError.
Options parse_options(std::span<char*> arguments);
std::string usage();
std::string help_line(std::string_view name, std::string_view arguments, std::string_view help);

}  // namespace host
