// What the portable half of this folder needs from each system's half.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace orvane::native {

std::tm local_time(std::time_t time);

// Empty, so that it names no file, for a text with a NUL in it.
std::filesystem::path to_path(std::string_view utf8);
std::string from_path(const std::filesystem::path& path);

// Opens a file for writing that did not exist before, and so is nobody else's: nothing that has the name
// already, a link among others, is opened or followed.
FilePtr create_new_file(std::string_view path);

// Has is_main_thread answer true on the calling thread, and on it alone, from now until it ends.
void record_main_thread();

}  // namespace orvane::native
