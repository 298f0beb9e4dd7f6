// The calls into the C library that differ between systems.
#include <errno.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "platform/c_locale.h"
#include "platform/files.h"
#include "platform/native.h"

namespace orvane {

std::tm native::local_time(std::time_t time) {
    std::tm local{};
    // localtime_r fills our own struct; localtime would share one between threads.
    localtime_r(&time, &local);
    return local;
}

std::filesystem::path native::to_path(std::string_view utf8) {
    // As a C string the text would end at the NUL, so "a\0b" would name the file "a".
    return utf8.find('\0') == utf8.npos ? utf8 : std::string_view();
}

std::string native::from_path(const std::filesystem::path& path) {
    return path.native();
}

FilePtr open_file(std::string_view path, const char* mode) {
    // "e" keeps the file from child processes.
    return FilePtr(std::fopen(native::to_path(path).c_str(), (std::string(mode) + 'e').c_str()));
}

FilePtr open_regular_file(std::string_view path, const char* mode, Links links) {
    const std::string name = native::to_path(path);
    if (name.empty()) return nullptr;
    // Only the first letter of the mode counts: 'w' writes, anything else reads.
    const bool writing = mode[0] == 'w';
    // Without O_NONBLOCK, opening a pipe waits for its other end.
    const int flags = (writing ? O_WRONLY | O_CREAT : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                      (links == Links::Refused ? O_NOFOLLOW : 0);
    // O_TRUNC is absent because the name may lead to something other than a regular file, which is
    // known only after fstat.
    const int descriptor = ::open(name.c_str(), flags, 0666);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    // The order matters. The type is tested on the open descriptor, so the name cannot come to
    // mean another file in between; then blocking is restored for the stream's later use; emptying
    // comes last, so a failure before it leaves the old contents alone.
    const bool usable = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0 &&
                        (!writing || ftruncate(descriptor, 0) == 0);
    std::FILE* file = usable ? fdopen(descriptor, writing ? "wb" : "rb") : nullptr;
    // fdopen owns the descriptor only when it succeeds; until then closing it falls to us.
    if (!file) ::close(descriptor);
    return FilePtr(file);
}

FilePtr native::create_new_file(std::string_view path) {
    const std::string name = to_path(path);
    if (name.empty()) return nullptr;
    // O_EXCL makes the test for an existing name and the creation a single step, so nothing can
    // slip in between them.
    const int descriptor =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) return nullptr;
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) ::close(descriptor);
    return FilePtr(file);
}

std::optional<uint64_t> file_size(std::FILE* file) {
    struct stat status {};
    // The descriptor is asked, so the stream's position stays as it is, but bytes still in its
    // write buffer are not counted.
    if (fstat(fileno(file), &status) != 0) return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

bool is_own_directory(std::string_view path) {
    const std::string name = native::to_path(path);
    struct stat status {};
    // lstat describes a symbolic link itself, where stat would describe the directory that it
    // leads to.
    return !name.empty() && lstat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<int64_t> file_modified_time(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return std::nullopt;
    return static_cast<int64_t>(status.st_mtime);
}

bool remove_entry(std::string_view path) {
    const std::string name = native::to_path(path);
    struct stat status {};
    // True means that the name is gone, so a name that was absent already counts as success. A
    // directory is not removed, since unlink refuses it.
    return !name.empty() &&
           (::unlink(name.c_str()) == 0 || (lstat(name.c_str(), &status) != 0 && errno == ENOENT));
}

int vformat_c_locale(char* buffer, size_t size, const char* format, va_list arguments) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    // uselocale affects the calling thread alone, so others keep the host's locale. 1.5 is written
    // "1.5" here even where that locale has "1,5". The previous locale must be put back before
    // returning.
    const locale_t previous = uselocale(c_locale);
    const int length = std::vsnprintf(buffer, size, format, arguments);
    uselocale(previous);
    return length;
}

}  // namespace orvane
