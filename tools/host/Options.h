// The command line of orvane-host.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "orvane/host_callbacks.h"

namespace host {

// The command line, or a file that it names, cannot be used.
struct UsageError : std::runtime_error {
    using runtime_error::runtime_error;
};

struct Options {
    std::string url;
    uint32_t width = 1280;
    uint32_t height = 720;

    std::optional<uint32_t> frames;
    std::optional<double> seconds;
    std::string until;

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

}  // namespace host
