// A host as a game would be one: it loads Orvane_Unity.dll from beside itself with LoadLibrary.
//
// Without arguments it checks the library itself: it sees an empty host table refused, starts the plug-in
// with a whole one and a writable folder whose name is not ASCII, ticks it, stops it and unloads it, says
// what failed, and closes with the count of checks. Given a page and orvane-host's options, it runs the page
// instead (pages.h).
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Plugin.h"
#include "pages.h"
#include "support/QuietCallbacks.h"

namespace loader {
namespace {

int g_passed = 0;
int g_failed = 0;

void check(bool passed, const std::string& what) {
    ++(passed ? g_passed : g_failed);
    if (!passed) std::printf("failed: %s\n", what.c_str());
}

void check_plug_in(Plugin& plugin, const std::filesystem::path& writable) {
    check(*plugin.OvGetVersion() != '\0', "a version");
    check(std::string(plugin.OvGetUserAgent()).find("Windows") != std::string::npos,
          "a user agent that names Windows");
    static std::string refusal;
    OvHostCallbacks empty{};
    empty.log_message = [](int32_t, int32_t level, const char* text) {
        if (level == OV_LOG_ERROR) refusal += text;
    };
    plugin.OvInitPlugin(&empty, utf8(writable.wstring()).c_str());
    check(refusal.find("host_alloc") != std::string::npos, "an empty table refused by name");
    check(!std::filesystem::exists(writable / L".cache"), "no engine from an empty table");
    check(plugin.OvCreateWindow(1) == nullptr, "no window before a start");

    const OvHostCallbacks callbacks = orvane::test::quiet_callbacks();
    plugin.OvInitPlugin(&callbacks, utf8(writable.wstring()).c_str());
    check(std::filesystem::is_directory(writable / L".cache" / L"items"),
          "the disk cache in the writable folder");
    for (int frame = 0; frame < 3; ++frame) plugin.OvTickPlugin(1.0f / 60);
    plugin.OvShutdownPlugin();
}

int check_library() {
    const std::filesystem::path writable =
        std::filesystem::temp_directory_path() /
        (L"orvane-loader-\u00e9t\u00e9-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(writable);
    {
        Plugin plugin(beside_this_program(L"Orvane_Unity.dll"));
        check(plugin.loaded(), "LoadLibrary of Orvane_Unity.dll");
        for (const std::string& name : plugin.missing) check(false, "the export " + name);
        if (plugin.ready()) check_plug_in(plugin, writable);
        check(plugin.unload(), "FreeLibrary");
    }
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}

std::vector<std::string> arguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i) result.push_back(utf8(words[i]));
    LocalFree(words);
    return result;
}

}  // namespace
}  // namespace loader

int main() {
    const std::vector<std::string> arguments = loader::arguments();
    if (arguments.empty()) return loader::check_library();

    loader::Plugin plugin(loader::beside_this_program(L"Orvane_Unity.dll"));
    if (!plugin.ready()) {
        std::fprintf(stderr, "orvane_loader: Orvane_Unity.dll did not load\n");
        return 2;
    }
    return loader::run_page(plugin, arguments);
}
