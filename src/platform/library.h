// The system's loader of dynamic libraries. The engine goes through common/public/dllmgr.h.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

using ModuleHandle = void*;

struct LibraryError {
    int code = 0;
    std::string reason;
};

// Where libraries are not DLLs, a name is tried as given and then with the system's suffix for ".dll".
ModuleHandle open_library(std::string_view path, LibraryError& error);
bool close_library(ModuleHandle library);
void* find_library_symbol(ModuleHandle library, const char* name);

// A module of this file name that is in the process already, from any directory. No reference is taken.
ModuleHandle find_loaded_library(std::string_view file_name);
// Looks among the exports of the host executable, then among the engine's own.
void* find_process_symbol(const char* name);
// Keeps the engine's code, and so the libraries that it loaded with it, in the process until the process
// ends, however often the host closes it: for a thread of the engine's that may never come back.
void pin_own_library();

}  // namespace orvane
