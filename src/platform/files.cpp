/*
 * Wraps std::filesystem and C streams so that failures come back as false, nothing or a shorter
 * list. Whole-file reads and plain writes go through open_regular_file, while replace_file fills a
 * temporary file and moves it into place.
 */
#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

#include "platform/native.h"

namespace orvane {
namespace {

std::filesystem::file_status status_of(std::string_view path) {
    // The error is dropped because the returned status already tells a missing path from an
    // existing one.
    std::error_code ignored;
    return std::filesystem::status(native::to_path(path), ignored);
}

}  // namespace

bool path_exists(std::string_view path) {
    return std::filesystem::exists(status_of(path));
}

bool is_regular_file(std::string_view path) {
    return std::filesystem::is_regular_file(status_of(path));
}

bool is_directory(std::string_view path) {
    return std::filesystem::is_directory(status_of(path));
}

std::optional<uint64_t> file_size(std::string_view path) {
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(native::to_path(path), error);
    if (error) return std::nullopt;
    return size;
}

std::optional<std::string> read_file(std::string_view path) {
    const FilePtr file = open_regular_file(path, "rb");
    return file ? read_opened(file.get(), std::numeric_limits<size_t>::max()) : std::nullopt;
}

std::optional<std::string> read_opened(std::FILE* file, uint64_t longest) {
    const std::optional<uint64_t> size = file_size(file);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (!size || *size > longest) return std::nullopt;
    std::string bytes(*size, '\0');
    // A file that shrank after it was measured gives nothing rather than a string padded with
    // zeros.
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return std::nullopt;
    return bytes;
}

bool write_file(std::string_view path, std::string_view bytes) {
    FilePtr file = open_regular_file(path, "wb");
    if (!file) return false;
    // The outcome is kept until after the close below, so that the stream is closed even when the
    // write fell short.
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // A full disk may only show when the buffer is flushed.
    return std::fclose(file.release()) == 0 && written;
}

bool replace_file(std::string_view path, std::string_view bytes) {
    // A name of its own, so that two writers of one entry, in this process or another, never share a file.
    std::random_device random;
    char tag[24];
    std::snprintf(tag, sizeof tag, ".%08x%08x.new", random(), random());
    // In the same directory as the target, so that the rename need not cross file systems.
    const std::string temporary = std::string(path) + tag;

    FilePtr file = native::create_new_file(temporary);
    if (!file) return false;
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // A full disk may only show when the buffer is flushed.
    if (std::fclose(file.release()) == 0 && written && rename_file(temporary, path)) return true;
    // The stream is closed by now, whichever step failed, so only the temporary is left to remove.
    remove_entry(temporary);
    return false;
}

bool create_directories(std::string_view path) {
    std::error_code ignored;
    std::filesystem::create_directories(native::to_path(path), ignored);
    // Judged by the outcome, as the directory may have existed before or been made by another
    // process meanwhile.
    return is_directory(path);
}

bool rename_file(std::string_view from, std::string_view to) {
    std::error_code error;
    std::filesystem::rename(native::to_path(from), native::to_path(to), error);
    return !error;
}

bool remove_path(std::string_view path) {
    std::error_code error;
    std::filesystem::remove_all(native::to_path(path), error);
    return !error;
}

std::vector<std::string> list_directory(std::string_view path) {
    std::vector<std::string> names;
    std::error_code error;
    // A failure partway ends the loop and keeps the names read so far; a directory that cannot be
    // opened gives none.
    for (std::filesystem::directory_iterator entry(native::to_path(path), error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(native::from_path(entry->path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace orvane
