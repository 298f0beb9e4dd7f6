// The options of one `observe` call.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "core/script/ScriptVar.h"

namespace orvane {

struct MutationObserverInit {
    uint8_t kinds = 0;       // MutationKind bits: the changes that are wanted...
    uint8_t old_values = 0;  // ...and those of them that are to carry the old value.
    bool subtree = false;
    std::optional<std::set<std::string, std::less<>>> attribute_filter;

    // Gives nothing, with an exception pending, when the options are unusable.
    static std::optional<MutationObserverInit> from_script(JSContext* ctx, const script::ScriptVar& options);
};

}  // namespace orvane
