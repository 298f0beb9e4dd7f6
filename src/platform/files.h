// Files and directories. Paths are UTF-8; nothing here throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// fopen; null on failure, and for a path with a NUL in it.
FilePtr open_file(std::string_view path, const char* mode);
// The same for a mode of "rb" or "wb", and only when the path names a regular file, or nothing for "wb". A
// pipe or a device is never opened, so this never waits for a peer. Nothing is truncated unless it is a file.
FilePtr open_regular_file(std::string_view path, const char* mode);

bool path_exists(std::string_view path);
bool is_regular_file(std::string_view path);
bool is_directory(std::string_view path);
// Nothing unless the path names a regular file.
std::optional<uint64_t> file_size(std::string_view path);

// The whole of a regular file.
std::optional<std::string> read_file(std::string_view path);
bool write_file(std::string_view path, std::string_view bytes);

// True when the directory exists afterwards.
bool create_directories(std::string_view path);
// Replaces an existing target.
bool rename_file(std::string_view from, std::string_view to);
// Removes a file, or a directory with all it holds. True when nothing is left at the path.
bool remove_path(std::string_view path);
// The names of a directory's entries, sorted.
std::vector<std::string> list_directory(std::string_view path);

}  // namespace orvane
