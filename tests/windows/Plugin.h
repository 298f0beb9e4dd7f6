// The plug-in as a game reaches it: loaded by path with LoadLibrary, its functions found by name.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "orvane/orvane.h"

namespace loader {

class Plugin {
public:
    explicit Plugin(const std::wstring& path);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    bool loaded() const { return library_ != nullptr; }
    // The library loaded and had every function below.
    bool ready() const { return library_ != nullptr && missing.empty(); }
    bool unload();

    std::vector<std::string> missing;  // Names that GetProcAddress did not find.

private:
    HMODULE library_;

    template <typename Function>
    Function find(const char* name) {
        const auto function = reinterpret_cast<Function>(
            library_ ? reinterpret_cast<void*>(GetProcAddress(library_, name)) : nullptr);
        if (!function) missing.emplace_back(name);
        return function;
    }

public:
#define ORVANE_EXPORT(name) const decltype(&::name) name = find<decltype(&::name)>(#name)
    ORVANE_EXPORT(OvGetVersion);
    ORVANE_EXPORT(OvGetUserAgent);
    ORVANE_EXPORT(OvInitPlugin);
    ORVANE_EXPORT(OvShutdownPlugin);
    ORVANE_EXPORT(OvTickPlugin);
    ORVANE_EXPORT(OvFrameStart);
    ORVANE_EXPORT(OvCreateWindow);
    ORVANE_EXPORT(OvDestroyWindow);
    ORVANE_EXPORT(OvSetResolution);
    ORVANE_EXPORT(OvSetScreenSize);
    ORVANE_EXPORT(OvLoadUrl);
    ORVANE_EXPORT(OvUpdateWindow);
    ORVANE_EXPORT(OvPaintWindow);
    ORVANE_EXPORT(OvGetWindowInfo);
    ORVANE_EXPORT(OvUpdateMemory);
    ORVANE_EXPORT(OvOnSlotAttachmentMounted);
#undef ORVANE_EXPORT
};

// A file in the folder of this program.
std::wstring beside_this_program(const wchar_t* name);

std::string utf8(const std::wstring& text);
std::wstring wide(const std::string& text);

}  // namespace loader
