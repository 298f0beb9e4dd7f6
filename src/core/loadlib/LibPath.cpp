#include "core/loadlib/LibPath.h"

#include <algorithm>

#include "common/public/log.h"
#include "common/public/string_util.h"
#include "platform/paths.h"

namespace orvane::loadlib {
namespace {

struct PathPrefix {
    std::string_view text;
    std::string (*directory)();
};

constexpr size_t kPathPrefixLength = 2;
// In the order of the default search path.
constexpr PathPrefix kPathPrefixes[] = {
    {"./", [] { return std::string(path_directory(getExecutablePath())); }},
    {"$/", [] { return std::string(path_directory(getModulePath())); }},
    {"@/", getCurrentDirectory},
};

std::string JoinLibPath(std::string directory, std::string_view file_name) {
    if (!directory.ends_with('/') && !directory.ends_with('\\')) directory += '/';
    if (file_name.starts_with("./")) file_name.remove_prefix(kPathPrefixLength);
    return directory.append(file_name);
}

std::string GetLibFileName(std::string_view name) {
    return std::string(name) + (contains(name, '.') ? "" : ".dll");
}

}  // namespace

std::string LibPath::ExpandLibPath(std::string_view text) {
    for (const PathPrefix& prefix : kPathPrefixes) {
        if (!text.starts_with(prefix.text)) continue;
        return normalize_path(JoinLibPath(prefix.directory(), text.substr(kPathPrefixLength)));
    }
    return normalize_path(text);
}

void LibPath::AddDefaultLibPaths() {
    for (const PathPrefix& prefix : kPathPrefixes) AddLibPath(0, prefix.text);
}

void LibPath::AddLibPath(uint64_t log_context, std::string_view text) {
    add(log_context, text, End::Back);
}

void LibPath::InsertLibPath(uint64_t log_context, std::string_view text) {
    add(log_context, text, End::Front);
}

void LibPath::add(uint64_t log_context, std::string_view text, End end) {
    const std::string directory = ExpandLibPath(text);
    if (directory.empty()) return;
    if (std::ranges::find(directories_, directory) == directories_.end()) {
        directories_.insert(end == End::Front ? directories_.begin() : directories_.end(), directory);
    } else if (end == End::Front || text.size() > kPathPrefixLength) {  // The defaults often coincide.
        log::print(log_context, ELogChannel::Engine, ELogLevel::Warning, "lib path: %s already exist!!!",
                   directory.c_str());
    }
}

void LibPath::DeleteLibPath(std::string_view text) {
    std::erase(directories_, text);
}

void LibPath::ClearLibPath() {
    directories_.clear();
    AddDefaultLibPaths();
}

std::string LibPath::GetLibPath() const {
    return join_string(directories_, ";");
}

DllHandle LibPath::load(std::string_view name) const {
    const std::string file_name = GetLibFileName(name);
    // A failed attempt is logged, and the host may answer that by running script that changes the list.
    for (const std::string& directory : std::vector(directories_)) {
        const DllHandle library = dllmgr::LoadDllHandle(JoinLibPath(directory, file_name), /*force=*/true);
        if (library.handle) return library;
    }
    return dllmgr::LoadDllHandle(file_name, /*force=*/true);
}

}  // namespace orvane::loadlib
