// The calls into the C library that differ between systems.
#include <windows.h>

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
