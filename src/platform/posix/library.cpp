#include "platform/library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/native.h"
#include "platform/paths.h"

namespace orvane {
namespace {

// The name as given, then the one that the same library has on this system.
std::vector<std::string> library_spellings(std::string_view name) {
    constexpr std::string_view kDll = ".dll";
    if (name.empty() || name.find('\0') != name.npos) return {};
    std::vector<std::string> spellings{std::string(name)};
    if (name.ends_with(kDll))
        spellings.push_back(std::string(name.substr(0, name.size() - kDll.size())) + ".so");
    return spellings;
}

ModuleHandle peek_at_library(const std::string& path) {
    ModuleHandle library = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library;
}

std::vector<std::string> loaded_library_paths() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* module, size_t, void* list) {
            static_cast<std::vector<std::string>*>(list)->emplace_back(module->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}

// The name under which the system loaded the engine's code; empty when that is part of the executable.
std::string own_library_name() {
    Dl_info info;
    link_map* module = nullptr;
    const bool found = dladdr1(reinterpret_cast<void*>(&own_library_name), &info,
                               reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP);
    return found && module ? module->l_name : "";
}

std::string resolved_module_path(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error) std::fprintf(stderr, "GetModuleFileName failed, error = %d\n", error.value());
    return native::from_path(resolved);
}

// The name may be relative, so it is resolved before the host can change its working directory.
[[maybe_unused]] const bool g_module_path_resolved = !getModulePath().empty();

// The system's loader reads whatever a path leads to, and waits for good on a pipe that nobody writes, so
// only a regular file is given to it. The test is made on the file opened without waiting; the loader takes
// no descriptor and opens the name once more. A name that it looks up in its own folders, or one that cannot
// be opened here, is left to it.
bool is_other_than_a_file(const std::string& path) {
    if (path.find('/') == path.npos) return false;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat status {};
    const bool other = fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode);
    ::close(descriptor);
    return other;
}

}  // namespace

ModuleHandle open_library(std::string_view path, LibraryError& error) {
    error = {ENOENT, "no such library"};
    for (const std::string& spelling : library_spellings(path)) {
        if (is_other_than_a_file(spelling)) {
            error = {ENOEXEC, spelling + ": not a regular file"};
            continue;
        }
        if (ModuleHandle library = dlopen(spelling.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
        const char* reason = dlerror();
        std::error_code ignored;
        error = {std::filesystem::exists(spelling, ignored) ? ENOEXEC : ENOENT, reason ? reason : ""};
    }
    return nullptr;
}

bool close_library(ModuleHandle library) {
    return library && dlclose(library) == 0;
}

void* find_library_symbol(ModuleHandle library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

ModuleHandle find_loaded_library(std::string_view file_name) {
    const std::vector<std::string> loaded = loaded_library_paths();
    for (const std::string& spelling : library_spellings(file_name)) {
        for (const std::string& path : loaded) {
            if (path_file_name(path) == spelling) return peek_at_library(path);
        }
    }
    return nullptr;
}

void pin_own_library() {
    const std::string name = own_library_name();
    // The reference taken here is never given back; the flag outlives the host's closing too.
    if (!name.empty()) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

void* find_process_symbol(const char* name) {
    if (void* symbol = dlsym(RTLD_DEFAULT, name)) return symbol;
    return find_library_symbol(peek_at_library(own_library_name()), name);
}

std::string getModulePath() {
    static std::string path;
    if (path.empty()) {
        const std::string name = own_library_name();
        path = name.empty() ? getExecutablePath() : resolved_module_path(name);
    }
    return path;
}

std::string getExecutablePath() {
    static std::string path;
    if (path.empty()) path = resolved_module_path("/proc/self/exe");
    return path;
}

}  // namespace orvane
