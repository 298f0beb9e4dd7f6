#include "core/html/mutation/MutationReporting.h"

#include <algorithm>

#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/mutation/MutationObserver.h"
#include "core/html/mutation/MutationObserverRegistration.h"

namespace orvane {
namespace {

// The element with this id holds the engine's own overlays; nothing in it is ever reported.
constexpr std::string_view kUnobservedId = "__ov_internal_body";

bool may_be_observed(const H5Element& node, uint8_t kinds) {
    const H5Document* document = node.get_document();
    return document && document->has_mutation_interest(kinds) && node.is_observed();
}

bool is_exempt(const H5Element* node) {
    while (node && node->get_id() != kUnobservedId) node = node->get_parent_element();
    return node != nullptr;
}

// Visits the registrations of `node` and of its ancestors, transient ones included.
template <typename Visit>
void for_each_registration(const H5Element* node, Visit visit) {
    for (; node; node = node->get_parent_element()) {
        const MutationRegistrations* registrations = node->get_mutation_registrations();
        if (!registrations) continue;
        for (const auto& registration : registrations->own) visit(*registration);
        for (const auto& registration : registrations->transient) visit(*registration);
    }
}

}  // namespace

// The observers that take one change.
class MutationObserverInterestGroup {
public:
    MutationObserverInterestGroup(const H5Element& node, uint8_t kind, std::string_view attribute_name = {}) {
        if (!may_be_observed(node, kind) || is_exempt(&node)) return;
        for_each_registration(&node, [&](const MutationObserverRegistration& registration) {
            if (!registration.should_receive(node, kind, attribute_name)) return;
            wants_old_value_ |= (registration.options().old_values & kind) != 0;
            const ObjectPtr<MutationObserver> observer(&registration.observer());
            if (std::ranges::count(observers_, observer) == 0) observers_.push_back(observer);
        });
    }

    bool empty() const { return observers_.empty(); }
    // The record is shared, so when one observer asks for the old value all of them get it.
    bool is_old_value_requested() const { return wants_old_value_; }

    void enqueue_record(const ObjectPtr<MutationRecord>& record) const {
        for (const ObjectPtr<MutationObserver>& observer : observers_) observer->enqueue_record(record);
    }

private:
    std::vector<ObjectPtr<MutationObserver>> observers_;
    bool wants_old_value_ = false;
};

static void report_value_changed(H5Element& node, uint8_t kind, std::string_view name,
                                 std::string_view old_value) {
    const MutationObserverInterestGroup group(node, kind, name);
    if (group.empty()) return;
    const auto record = make_object<MutationRecord>(kind, node);
    record->attributeName = name;
    if (group.is_old_value_requested()) record->oldValue = old_value;
    group.enqueue_record(record);
}

void report_attribute_changed(H5Element& element, std::string_view name, std::string_view old_value) {
    report_value_changed(element, MutationKind::Attributes, name, old_value);
}

void report_character_data_changed(H5Element& node, std::string_view old_text) {
    report_value_changed(node, MutationKind::CharacterData, {}, old_text);
}

void add_transient_observers(H5Element& node) {
    if (!may_be_observed(node, MutationKind::Any)) return;
    for_each_registration(node.get_parent_element(), [&](MutationObserverRegistration& registration) {
        registration.add_transient(node);
    });
}

// The record that the open scopes on one target are filling. Scopes nest, so those in progress form a stack.
// The observers are those of the outermost scope's start: one that begins observing inside the operation sees
// none of it, however many nested operations follow.
class ChildListMutationAccumulator {
public:
    // Null when the document has never asked for child lists.
    static ChildListMutationAccumulator* enter_scope(H5Element& target) {
        if (!may_be_observed(target, MutationKind::ChildList)) return nullptr;
        for (ChildListMutationAccumulator* open = innermost_; open; open = open->outer_) {
            if (open->record_->target != &target) continue;
            ++open->depth_;
            return open;
        }
        return innermost_ = new ChildListMutationAccumulator(
                   target, MutationObserverInterestGroup(target, MutationKind::ChildList));
    }

    bool is_watched() const { return !group_.empty(); }

    // The outermost scope queues the record and ends the accumulator.
    void leave_scope() {
        if (--depth_ > 0) return;
        const std::unique_ptr<ChildListMutationAccumulator> self(this);
        innermost_ = outer_;
        if (!record_->addedNodes.empty() || !record_->removedNodes.empty()) group_.enqueue_record(record_);
    }

    MutationRecord& record() { return *record_; }

private:
    ChildListMutationAccumulator(H5Element& target, MutationObserverInterestGroup group)
        : group_(std::move(group)), record_(make_object<MutationRecord>(MutationKind::ChildList, target)) {}

    static inline ChildListMutationAccumulator* innermost_ = nullptr;

    ChildListMutationAccumulator* const outer_ = innermost_;
    MutationObserverInterestGroup group_;
    ObjectPtr<MutationRecord> record_;
    int depth_ = 1;
};

ChildListMutationScope::ChildListMutationScope(H5Element& target)
    : accumulator_(ChildListMutationAccumulator::enter_scope(target)) {}

ChildListMutationScope::~ChildListMutationScope() {
    if (accumulator_) accumulator_->leave_scope();
}

void ChildListMutationScope::child_added(H5Element& child, H5Element* previous_sibling,
                                         H5Element* next_sibling) {
    if (!accumulator_ || !accumulator_->is_watched()) return;
    MutationRecord& record = accumulator_->record();
    if (record.addedNodes.empty()) {
        record.previousSibling = previous_sibling;
        record.nextSibling = next_sibling;
    }
    record.addedNodes.emplace_back(&child);
}

void ChildListMutationScope::child_removed(H5Element& child) {
    if (accumulator_ && accumulator_->is_watched()) accumulator_->record().removedNodes.emplace_back(&child);
}

}  // namespace orvane
