// The directories in which extension libraries are looked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/public/dllmgr.h"

namespace orvane::loadlib {

class LibPath {
public:
    // "./" stands for the executable's directory, "$/" for the plug-in's and "@/" for the current one.
    static std::string ExpandLibPath(std::string_view text);

    void AddDefaultLibPaths();
    // Both expand the text and warn of a directory that is listed already. `log_context` is the warning's.
    void AddLibPath(uint64_t log_context, std::string_view text);
    void InsertLibPath(uint64_t log_context, std::string_view text);
    // Does not expand: the text must be as GetLibPath() shows it.
    void DeleteLibPath(std::string_view text);
    // Goes back to the defaults.
    void ClearLibPath();
    // The directories, joined with ';'.
    std::string GetLibPath() const;

    // Tries each directory, then the system's own search. A name without a '.' gets ".dll".
    DllHandle load(std::string_view name) const;

private:
    enum class End { Front, Back };
    void add(uint64_t log_context, std::string_view text, End end);

    std::vector<std::string> directories_;
};

}  // namespace orvane::loadlib
