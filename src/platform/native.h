// What the portable half of this folder needs from each system's half.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace orvane::native {

std::tm local_time(std::time_t time);

// Empty, so that it names no file, for a text with a NUL in it.
std::filesystem::path to_path(std::string_view utf8);
std::string from_path(const std::filesystem::path& path);

}  // namespace orvane::native
