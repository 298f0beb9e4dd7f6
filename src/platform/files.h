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

// Whether a symbolic link that a path ends in is followed. Refused, a link (on Windows, any reparse point) is
// not opened at all, so that what is read or written is the directory's own entry.
enum class Links : bool { Refused, Followed };

// fopen; null on failure, and for a path with a NUL in it.
FilePtr open_file(std::string_view path, const char* mode);
// The same for a mode of "rb" or "wb", and only when the path names a regular file, or nothing for "wb". A
// pipe or a device is never opened, so this never waits for a peer. Nothing is truncated unless it is a file.
// The test is made on the opened file, so nothing can be put in its place between the test and the use.
FilePtr open_regular_file(std::string_view path, const char* mode, Links links = Links::Followed);

bool path_exists(std::string_view path);
bool is_regular_file(std::string_view path);
bool is_directory(std::string_view path);
// A directory itself: not a link to one, nor on Windows any other reparse point.
bool is_own_directory(std::string_view path);
// Nothing unless the path names a regular file.
std::optional<uint64_t> file_size(std::string_view path);
// Of an open file.
std::optional<uint64_t> file_size(std::FILE* file);
// When an open file was last written, in seconds since 1970.
std::optional<int64_t> file_modified_time(std::FILE* file);

// The whole of a regular file.
std::optional<std::string> read_file(std::string_view path);
// The whole of a file that has just been opened, when it holds no more than `longest` bytes.
std::optional<std::string> read_opened(std::FILE* file, uint64_t longest);
bool write_file(std::string_view path, std::string_view bytes);
// Writes the bytes to a new file beside `path` and renames it over whatever has that name, which is never
// opened: a link there is replaced, not followed. False, with the name as it was, when that fails.
bool replace_file(std::string_view path, std::string_view bytes);

// True when the directory exists afterwards.
bool create_directories(std::string_view path);
// Replaces an existing target.
bool rename_file(std::string_view from, std::string_view to);
// Removes a file, or a directory with all it holds. True when nothing is left at the path.
bool remove_path(std::string_view path);
// Removes the entry of that name and nothing else: a link goes, never what it names, and a directory stays.
// True when nothing is left at the path.
bool remove_entry(std::string_view path);
// The names of a directory's entries, sorted.
std::vector<std::string> list_directory(std::string_view path);

}  // namespace orvane
