// Well-known paths and path arithmetic, in UTF-8. A path that cannot be found out is empty.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The file that holds the engine's code.
std::string getModulePath();
std::string getExecutablePath();
std::string getCurrentDirectory();
std::string get_temp_directory();

// Turns '\' into '/' and resolves ".", ".." and repeated slashes, without asking the file system.
std::string normalize_path(std::string_view path);
// What follows the last '/' or '\'.
std::string_view path_file_name(std::string_view path);
// What comes before the file name, with its separator; empty when there is none.
std::string_view path_directory(std::string_view path);

}  // namespace orvane
