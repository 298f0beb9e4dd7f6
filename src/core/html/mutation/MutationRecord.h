// One change to the DOM, as observers receive it. All observers that take the change share one record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/html/dom/H5Element.h"
#include "core/html/mutation/MutationReporting.h"

namespace orvane {

// What does not apply to a record's kind is empty; a missing text is "", never null.
class MutationRecord final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(MutationRecord);

    MutationRecord(uint8_t mutation_kind, H5Element& changed) : kind(mutation_kind), target(&changed) {}

    // "childList", "attributes" or "characterData".
    std::string_view type() const;

    uint8_t kind;  // One MutationKind bit.
    ObjectPtr<H5Element> target;

    ElementList addedNodes;
    ElementList removedNodes;
    // The neighbours of the first node that was added.
    ObjectPtr<H5Element> previousSibling;
    ObjectPtr<H5Element> nextSibling;

    std::string attributeName;
    std::string oldValue;
};

using MutationRecordList = std::vector<ObjectPtr<MutationRecord>>;

}  // namespace orvane
