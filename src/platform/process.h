// Running another program as a filter.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The first file of that name, with the platform's extension for programs, in the directories; else empty.
std::string find_program(std::string_view name, const std::vector<std::string>& directories);

// How much of a filter's error output is kept.
inline constexpr size_t kKeptFilterErrors = 4096;

// How long a filter may run before it is ended. `exceeded` tells afterwards whether it was.
struct FilterTimeLimit {
    std::chrono::milliseconds most;
    bool exceeded = false;
};

// Feeds `input` to the program and returns all it writes until it closes its output; nullopt when it could
// not be started. No shell is involved, and the host's signal handling is untouched. The start of what it
// writes on its error output, up to kKeptFilterErrors bytes, goes to `errors` when that is given; the rest
// is read and dropped. With a time limit, a program that has not closed its output by then is ended, and
// what it wrote so far is returned.
std::optional<std::string> run_filter(const std::string& program, const std::vector<std::string>& arguments,
                                      std::string_view input, std::string* errors = nullptr,
                                      FilterTimeLimit* time_limit = nullptr);

}  // namespace orvane
