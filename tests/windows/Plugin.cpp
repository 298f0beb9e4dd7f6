/*
 * Loads the plug-in by path and frees it, and turns wide strings into UTF-8 and back. Functions
 * found in the library are good only until unload, which also runs from the destructor.
 */
#include "Plugin.h"

#include <filesystem>

namespace loader {

// The members are initialised in order, so library_ is set before the functions are looked up.
Plugin::Plugin(const std::wstring& path) : library_(LoadLibraryW(path.c_str())) {}

Plugin::~Plugin() {
    unload();
}

bool Plugin::unload() {
    const bool unloaded = library_ && FreeLibrary(library_) != 0;
    // Cleared so that the destructor does not free the library again after an explicit unload; a
    // second call returns false.
    library_ = nullptr;
    return unloaded;
}

std::wstring beside_this_program(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return (std::filesystem::path(std::wstring(path, length)).parent_path() / name).wstring();
}

std::string utf8(const std::wstring& text) {
    // With -1 the length includes the final null: é gives 3, and the string holds 2. Failure gives
    // 0 and an empty string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(length > 0 ? length - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), length, nullptr, nullptr);
    return result;
}

std::wstring wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring result(length > 0 ? length - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, result.data(), length);
    return result;
}

}  // namespace loader
