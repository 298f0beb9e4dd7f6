/*
 * Ties one observer to one node and decides which changes reach it. The constructor enters the
 * registration in the observer's set of plain pointers and the destructor takes it out, which
 * works because the registration holds the observer. A removed descendant is linked both ways, in
 * its own transient list and in `transient_nodes_`, until `clear_transients` undoes both.
 */
#include "core/html/mutation/MutationObserverRegistration.h"

#include <algorithm>

#include "core/html/mutation/MutationObserver.h"

namespace orvane {

MutationRegistrations::MutationRegistrations() = default;
MutationRegistrations::~MutationRegistrations() = default;

MutationObserverRegistration::MutationObserverRegistration(MutationObserver& observer, H5Element& node,
                                                           MutationObserverInit options)
    : observer_(&observer), node_(&node), options_(std::move(options)) {
    observer_->registrations_.insert(this);
}

MutationObserverRegistration::~MutationObserverRegistration() {
    observer_->registrations_.erase(this);
}

void MutationObserverRegistration::reset(MutationObserverInit options) {
    options_ = std::move(options);
    clear_transients();
}

bool MutationObserverRegistration::should_receive(const H5Element& node, uint8_t kind,
                                                  std::string_view attribute_name) const {
    if (!(options_.kinds & kind) || (!options_.subtree && node_.get() != &node)) return false;
    return kind != MutationKind::Attributes || !options_.attribute_filter ||
           options_.attribute_filter->contains(attribute_name);
}

void MutationObserverRegistration::add_transient(H5Element& node) {
    if (!options_.subtree) return;
    auto& transient = node.ensure_mutation_registrations().transient;
    if (std::ranges::count(transient, ObjectPtr(this)) != 0) return;
    transient.emplace_back(this);
    transient_nodes_.emplace_back(&node);
    // Otherwise the node is held only weakly, and could die while a detached descendant still
    // reports to this registration.
    node_kept_alive_ = node_.lock();
    // The next delivery ends the watch, even when it has no record to deliver.
    observer_->set_pending();
}

void MutationObserverRegistration::clear_transients() {
    // Erasing from the nodes' lists, or releasing the observed node, may drop the last other
    // reference. `self` is declared first and so released last, after both.
    const ObjectPtr<MutationObserverRegistration> self(this);
    const ObjectPtr<H5Element> observed = std::move(node_kept_alive_);
    for (const ObjectPtr<H5Element>& node : std::exchange(transient_nodes_, {})) {
        std::erase(node->get_mutation_registrations()->transient, self);
    }
}

void MutationObserverRegistration::remove_from_node() {
    if (H5Element* node = node_.get()) std::erase(node->get_mutation_registrations()->own, ObjectPtr(this));
    clear_transients();
}

}  // namespace orvane
