// Loads the plug-in beside this program with LoadLibrary, starts it with an empty host table and a writable
// folder whose name is not ASCII, ticks it, stops it and unloads it. Says what failed, and closes with the
// count of checks.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "orvane/host_callbacks.h"

namespace {

int g_passed = 0;
int g_failed = 0;

void check(bool passed, const char* what) {
    ++(passed ? g_passed : g_failed);
    if (!passed) std::printf("failed: %s\n", what);
}

std::wstring beside_this_program(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return (std::filesystem::path(std::wstring(path, length)).parent_path() / name).wstring();
}

std::string utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(length > 0 ? length - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), length, nullptr, nullptr);
    return result;
}

template <typename Function>
Function exported(HMODULE library, const char* name) {
    const auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    check(function != nullptr, name);
    return function;
}

void run(HMODULE library, const std::filesystem::path& writable) {
    using Text = const char* (*)();
    using Init = void (*)(const OvHostCallbacks*, const char*);
    using Tick = void (*)(float);
    using Stop = void (*)();
    const auto version = exported<Text>(library, "OvGetVersion");
    const auto user_agent = exported<Text>(library, "OvGetUserAgent");
    const auto init = exported<Init>(library, "OvInitPlugin");
    const auto tick = exported<Tick>(library, "OvTickPlugin");
    const auto stop = exported<Stop>(library, "OvShutdownPlugin");
    if (!version || !user_agent || !init || !tick || !stop) return;

    check(*version() != '\0', "a version");
    check(std::string(user_agent()).find("Windows") != std::string::npos, "a user agent that names Windows");
    const OvHostCallbacks callbacks{};
    init(&callbacks, utf8(writable.wstring()).c_str());
    check(std::filesystem::is_directory(writable / L".cache" / L"items"),
          "the disk cache in the writable folder");
    for (int frame = 0; frame < 3; ++frame) tick(1.0f / 60);
    stop();
}

}  // namespace

int main() {
    const std::filesystem::path writable =
        std::filesystem::temp_directory_path() /
        (L"orvane-loader-\u00e9t\u00e9-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(writable);

    HMODULE library = LoadLibraryW(beside_this_program(L"Orvane_Unity.dll").c_str());
    check(library != nullptr, "LoadLibrary of Orvane_Unity.dll");
    if (library) {
        run(library, writable);
        check(FreeLibrary(library) != 0, "FreeLibrary");
    }

    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
