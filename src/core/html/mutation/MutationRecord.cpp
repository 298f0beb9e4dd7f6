/*
 * Publishes a record's members to script as accessors, with `type` worked out from the stored kind
 * bit at each read and `attributeNamespace` given as a constant.
 */
#include "core/html/mutation/MutationRecord.h"

#include "core/script/ClassBuilder.h"

namespace orvane {

OV_BIND_CLASS(MutationRecord, script::ScriptBinding, "MutationRecord") {
    members.accessor<&MutationRecord::type>("type")
        .accessor<&MutationRecord::target>("target")
        .accessor<&MutationRecord::addedNodes>("addedNodes")
        .accessor<&MutationRecord::removedNodes>("removedNodes")
        .accessor<&MutationRecord::previousSibling>("previousSibling")
        .accessor<&MutationRecord::nextSibling>("nextSibling")
        .accessor<&MutationRecord::attributeName>("attributeName")
        .accessor<[](MutationRecord&) { return std::string_view(""); }>("attributeNamespace")
        .accessor<&MutationRecord::oldValue>("oldValue");
}

// Relies on `kind` holding a single bit: a combination such as 3 would match neither test and read
// as "characterData".
std::string_view MutationRecord::type() const {
    if (kind == MutationKind::ChildList) return "childList";
    return kind == MutationKind::Attributes ? "attributes" : "characterData";
}

}  // namespace orvane
