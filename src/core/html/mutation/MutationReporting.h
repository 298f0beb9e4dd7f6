// How the DOM tells mutation observers about changes. No script runs inside a report, and in a document that
// nobody observes each one costs a single test.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

class ChildListMutationAccumulator;
class H5Element;

// The kinds of change, as bits of a document's mutation interest and of a registration's options.
struct MutationKind {
    enum : uint8_t { ChildList = 1, Attributes = 2, CharacterData = 4, Any = 7 };
};

// An attribute was set or removed. The old value is copied only when an observer asked for it.
void report_attribute_changed(H5Element& element, std::string_view name, std::string_view old_value);
void report_character_data_changed(H5Element& node, std::string_view old_text);

// Call before `node` leaves its parent: observers of the ancestors' subtrees keep watching it until their
// next delivery.
void add_transient_observers(H5Element& node);

// Gathers the changes to one node's child list. Scopes on the same target nest, and the outermost one queues
// a single record when it ends.
class ChildListMutationScope {
public:
    explicit ChildListMutationScope(H5Element& target);
    ~ChildListMutationScope();

    ChildListMutationScope(const ChildListMutationScope&) = delete;
    ChildListMutationScope& operator=(const ChildListMutationScope&) = delete;

    void child_added(H5Element& child, H5Element* previous_sibling, H5Element* next_sibling);
    void child_removed(H5Element& child);

private:
    ChildListMutationAccumulator* accumulator_ = nullptr;  // null while the document watches no child lists
};

}  // namespace orvane
