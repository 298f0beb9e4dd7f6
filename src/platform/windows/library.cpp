#include "platform/library.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/paths.h"
#include "platform/windows/wide.h"

namespace orvane {
namespace {

HMODULE own_module() {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&own_module), &module))
        std::fprintf(stderr, "GetModuleHandleEx failed, error = %d\n", static_cast<int>(GetLastError()));
    return module;
}

// Empty on failure, which has been told on the standard error.
std::string module_file_name(HMODULE module) {
    constexpr DWORD kShortLength = MAX_PATH;
    constexpr DWORD kLongestLength = 32767;
    std::wstring name(kShortLength, L'\0');
    DWORD length = GetModuleFileNameW(module, name.data(), kShortLength);
    if (length == kShortLength) {
        // The name may have been cut.
        name.resize(kLongestLength);
        length = GetModuleFileNameW(module, name.data(), kLongestLength);
    }
    if (length == 0) {
        std::fprintf(stderr, "GetModuleFileName failed, error = %d\n", static_cast<int>(GetLastError()));
        return {};
    }
    name.resize(length);
    std::string path = windows::from_wide(name);
    if (path.empty()) std::fprintf(stderr, "WideCharToMultiByte size calculation failed\n");
    return path;
}

// The altered search looks for a library's imports in its folder, the path up to the last '\\', and wants the
// path absolute. A bare file name stays one, for the system's own search.
std::wstring system_library_path(std::string_view path) {
    std::wstring name = windows::to_wide(path);
    std::replace(name.begin(), name.end(), L'/', L'\\');
    if (name.find_first_of(L"\\:") == name.npos) return name;
    const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return name;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return name;
    full.resize(length);
    return full;
}

void* exported_symbol(HMODULE module, const char* name) {
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

}  // namespace

ModuleHandle open_library(std::string_view path, LibraryError& error) {
    if (path.empty() || path.find('\0') != path.npos) {
        error = {ERROR_MOD_NOT_FOUND, "no such library"};
        return nullptr;
    }
    // The library's own folder is searched first for the libraries that it imports.
    HMODULE library =
        LoadLibraryExW(system_library_path(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        const DWORD code = GetLastError();
        error = {static_cast<int>(code), windows::error_text(code)};
    }
    return library;
}

bool close_library(ModuleHandle library) {
    return library && FreeLibrary(static_cast<HMODULE>(library));
}

void* find_library_symbol(ModuleHandle library, const char* name) {
    return exported_symbol(static_cast<HMODULE>(library), name);
}

ModuleHandle find_loaded_library(std::string_view file_name) {
    if (file_name.empty() || file_name.find('\0') != file_name.npos) return nullptr;
    // The system matches a bare file name against every loaded module, wherever it came from.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, windows::to_wide(file_name).c_str(),
                       &module);
    return module;
}

void pin_own_library() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&pin_own_library), &module);
}

void* find_process_symbol(const char* name) {
    if (void* symbol = exported_symbol(GetModuleHandleW(nullptr), name)) return symbol;
    return exported_symbol(own_module(), name);
}

std::string getModulePath() {
    static std::string path;
    if (path.empty()) {
        if (HMODULE module = own_module()) path = module_file_name(module);
    }
    return path;
}

std::string getExecutablePath() {
    static std::string path;
    if (path.empty()) path = module_file_name(nullptr);
    return path;
}

}  // namespace orvane
