/*
 * Turns the command line into an Options value and builds the help from the same table.
 * parse_options looks each argument up in kOptions and lets the row's `apply` store the value;
 * what is no option is taken as the page. usage walks the table again and adds the input actions,
 * so a new row is both accepted and documented.
 */
#include "Options.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "InputScript.h"

namespace host {
namespace {

void read_size(Options& options, std::string_view text) {
    // Splits at the first x: `800x600` gives 800 and 600. In `800x600x2` the second part is
    // `600x2`, which parse_number refuses because the whole text must be a number.
    const size_t cross = text.find('x');
    if (cross == text.npos) throw UsageError("a size is written WxH");
    options.width = parse_number(text.substr(0, cross), 1u, kLargestSide);
    options.height = parse_number(text.substr(cross + 1), 1u, kLargestSide);
}

struct Option {
    std::string_view name;
    std::string_view value;  // Empty for a switch.
    std::string_view help;
    // A plain function pointer, so the lambdas in the table cannot capture. For a switch the value
    // is empty.
    void (*apply)(Options& options, std::string_view value);
};

constexpr Option kOptions[] = {
    {"--size", "WxH", "size of the window (1280x720)", read_size},
    {"--frames", "N", "run N frames from the page's arrival, as fast as they go",
     [](Options& o, std::string_view v) { o.frames = parse_number(v, 1u, UINT32_MAX); }},
    {"--seconds", "S", "run for S seconds at 60 frames a second",
     [](Options& o, std::string_view v) { o.seconds = parse_number(v, 0.0, 1e6); }},
    {"--until", "TEXT", "stop early once a log line contains TEXT",
     [](Options& o, std::string_view v) { o.until = v; }},
    {"--input", "FILE", "play the actions in FILE, one line a frame; see below",
     [](Options& o, std::string_view v) { o.input = v; }},
    {"--screenshot", "FILE.png", "draw the last frame, over white",
     [](Options& o, std::string_view v) { o.screenshot = v; }},
    {"--dump-frame", "FILE", "list the last frame's commands, with y growing downwards",
     [](Options& o, std::string_view v) { o.dump_frame = v; }},
    {"--writable-path", "DIR", "where the engine keeps its caches (a temporary folder)",
     [](Options& o, std::string_view v) { o.writable_path = v; }},
    {"--fixed-font", "", "every character is a box, half the font size wide and the font size high",
     [](Options& o, std::string_view) { o.fixed_font = true; }},
    {"--texture-formats", "MASK", "declare these formats, as a decimal mask (1: RGBA8 only)",
     [](Options& o, std::string_view v) {
         // Replaces the default mask instead of adding to it; 0 is accepted.
         o.capabilities.texture_formats = parse_number(v, 0u, UINT32_MAX);
     }},
    {"--throttle", "", "declare that pages may skip frames",
     [](Options& o, std::string_view) { o.capabilities.paint_throttling = 1; }},
    {"--host-letter-spacing", "", "declare that the host applies letter spacing",
     [](Options& o, std::string_view) { o.capabilities.letter_spacing = 1; }},
    {"--host-shaping", "", "declare that the host shapes text; it is drawn as it arrives",
     [](Options& o, std::string_view) { o.capabilities.text_shaping = 1; }},
    {"--help", "", "print this text", [](Options& o, std::string_view) { o.help = true; }},
};

std::string page_url(std::string_view page) {
    if (page.find("://") != page.npos || page.starts_with("data:")) return std::string(page);
    return "file://" + std::filesystem::absolute(page).lexically_normal().generic_string();
}

}  // namespace

// Expects the arguments without the program's name, which would be taken as the page. A repeated
// option overwrites its earlier value.
Options parse_options(std::span<char*> arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string argument = arguments[i];
        const auto option = std::ranges::find(kOptions, argument, &Option::name);
        if (option == std::end(kOptions)) {
            if (argument.empty() || argument.starts_with('-') || !options.url.empty()) {
                throw UsageError("unexpected \"" + argument + "\"");
            }
            options.url = page_url(argument);
        } else if (option->value.empty()) {
            option->apply(options, {});
        } else if (++i < arguments.size()) {
            // The value is taken as it stands, even with a leading dash: `--until --size` waits
            // for the text `--size`.
            option->apply(options, arguments[i]);
        } else {
            throw UsageError(argument + " needs a value");
        }
    }
    // Tests whether the options were given, not their values, so `--seconds 0` conflicts too.
    if (options.frames && options.seconds) throw UsageError("--frames and --seconds exclude each other");
    if (options.url.empty() && !options.help) throw UsageError("no page given");
    return options;
}

std::string help_line(std::string_view name, std::string_view arguments, std::string_view help) {
    constexpr size_t kHelpColumn = 27;
    std::string line = "  " + std::string(name) + " " + std::string(arguments);
    // Pads to column 27, or by one space when the left part is already that long, so that the help
    // never touches it. `  --size WxH` has 12 characters and gets 15 spaces.
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    return line + std::string(help) + "\n";
}

std::string usage() {
    std::string text =
        "Usage: orvane-host PAGE [options]\n\n"
        "Runs a page, given as a URL or a path, without a display, and prints its log. Without --frames or\n"
        "--seconds it runs until the page has loaded, the input is played and the picture is steady.\n\n";
    for (const Option& option : kOptions) text += help_line(option.name, option.value, option.help);
    text += "\nThe actions of --input; empty lines and those that start with # are skipped:\n";
    text += describe_input_actions();
    return text + "\nExits with 0; 1 when a load failed or a script error was reported; 2 for bad usage.\n";
}

}  // namespace host
