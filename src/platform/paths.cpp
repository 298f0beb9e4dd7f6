/*
 * Finds well-known directories and takes paths apart as text. The splitting functions cut the
 * caller's view without copying, so their results live no longer than the text passed in.
 */
#include "platform/paths.h"

#include <algorithm>

#include "platform/native.h"

namespace orvane {

std::string getCurrentDirectory() {
    std::error_code ignored;
    return native::from_path(std::filesystem::current_path(ignored));
}

std::string get_temp_directory() {
    std::error_code ignored;
    return native::from_path(std::filesystem::temp_directory_path(ignored));
}

std::string normalize_path(std::string_view path) {
    std::string text(path);
    // This must come before the normalizing: where '\' is an ordinary character, "a\..\b" would be
    // one name; now it becomes "b".
    std::replace(text.begin(), text.end(), '\\', '/');
    text = native::from_path(native::to_path(text).lexically_normal());
    std::replace(text.begin(), text.end(), '\\', '/');  // Some systems prefer backslashes.
    return text;
}

std::string_view path_file_name(std::string_view path) {
    return path.substr(path_directory(path).size());
}

std::string_view path_directory(std::string_view path) {
    const size_t separator = path.find_last_of("/\\");
    return path.substr(0, separator == path.npos ? 0 : separator + 1);
}

}  // namespace orvane
