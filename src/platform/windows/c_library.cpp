// The calls into the C library that differ between systems.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "platform/c_locale.h"
#include "platform/files.h"
#include "platform/native.h"
#include "platform/windows/decimal_point.h"
#include "platform/windows/wide.h"

namespace orvane {

std::tm native::local_time(std::time_t time) {
    std::tm local{};
    localtime_s(&local, &time);
    return local;
}

std::filesystem::path native::to_path(std::string_view utf8) {
    return utf8.find('\0') == utf8.npos ? windows::to_wide(utf8) : std::wstring();
}

std::string native::from_path(const std::filesystem::path& path) {
    return windows::from_wide(path.native());
}

FilePtr open_file(std::string_view path, const char* mode) {
    const std::wstring name = native::to_path(path).native();
    if (name.empty()) return nullptr;
    // "N" keeps the file from child processes.
    return FilePtr(_wfopen(name.c_str(), (windows::to_wide(mode) + L'N').c_str()));
}

namespace {

// Takes over the handle, which it closes when it gives nothing.
FilePtr file_of(HANDLE handle, bool writing) {
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | (writing ? _O_WRONLY : _O_RDONLY));
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, writing ? "wb" : "rb");
    if (!file) _close(descriptor);
    return FilePtr(file);
}

// A reparse point is a link, a junction, or a name that some driver answers for in its own way.
bool is_own_entry(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

}  // namespace

FilePtr open_regular_file(std::string_view path, const char* mode, Links links) {
    const std::wstring name = native::to_path(path).native();
    if (name.empty()) return nullptr;
    const bool writing = mode[0] == 'w';
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (links == Links::Refused ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    // The handle is not inherited by child processes.
    const HANDLE handle =
        CreateFileW(name.c_str(), writing ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, writing ? OPEN_ALWAYS : OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    // Pipes and devices have names too, and a pipe's other end may keep a read waiting for good. With the
    // reparse point opened itself, what it leads to is never touched.
    if (GetFileType(handle) != FILE_TYPE_DISK || (links == Links::Refused && !is_own_entry(handle)) ||
        (writing && !SetEndOfFile(handle))) {
        CloseHandle(handle);
        return nullptr;
    }
    return file_of(handle, writing);
}

FilePtr native::create_new_file(std::string_view path) {
    const std::wstring name = to_path(path).native();
    if (name.empty()) return nullptr;
    // CREATE_NEW fails on any name that exists, a reparse point among them.
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return file_of(handle, true);
}

std::optional<uint64_t> file_size(std::FILE* file) {
    LARGE_INTEGER size{};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &size)) return std::nullopt;
    return static_cast<uint64_t>(size.QuadPart);
}

bool is_own_directory(std::string_view path) {
    const std::wstring name = native::to_path(path).native();
    // The attributes are the entry's own: those of a link, not of what it leads to.
    const DWORD attributes = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

std::optional<int64_t> file_modified_time(std::FILE* file) {
    // In 100 ns steps since 1601.
    constexpr int64_t kStepsPerSecond = 10'000'000, kStepsBefore1970 = 116'444'736'000'000'000;
    FILETIME written{};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE || !GetFileTime(handle, nullptr, nullptr, &written))
        return std::nullopt;
    const auto steps = static_cast<int64_t>(uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime);
    return (steps - kStepsBefore1970) / kStepsPerSecond;
}

bool remove_entry(std::string_view path) {
    const std::wstring name = native::to_path(path).native();
    if (name.empty()) return false;
    // The attributes are the entry's own: those of a link, not of what it leads to.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    // A link to a directory is removed as a directory is, and goes without what it leads to.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return DeleteFileW(name.c_str());
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && RemoveDirectoryW(name.c_str());
}

int vformat_c_locale(char* buffer, size_t size, const char* format, va_list arguments) {
    return windows::format_with_c_point(buffer, size, format, arguments);
}

std::string windows::error_text(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result = length ? from_wide(std::wstring_view(text, length)) : "";
    LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    return result;
}

}  // namespace orvane
