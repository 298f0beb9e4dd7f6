// What script sees of one chosen file of a file input.
#pragma once

#include <cstdint>
#include <string>

#include "core/script/ScriptBinding.h"

namespace orvane {

class FileScriptBinding final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(FileScriptBinding);

    std::string full_path;
    std::string name;
    std::string type;  // The media type.
    uint64_t size = 0;
    uint64_t last_modified = 0;
};

}  // namespace orvane
