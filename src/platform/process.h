// Running another program as a filter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The first file of that name, with the platform's extension for programs, in the directories; else empty.
std::string find_program(std::string_view name, const std::vector<std::string>& directories);

// Feeds `input` to the program and returns all it writes until it closes its output; nullopt when it could
// not be started. No shell is involved, its error output is discarded, and the host's signal handling is
// untouched.
std::optional<std::string> run_filter(const std::string& program, const std::vector<std::string>& arguments,
                                      std::string_view input);

}  // namespace orvane
