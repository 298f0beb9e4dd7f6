// One observer's interest in one node. The node owns it, and through it keeps the observer alive.
#pragma once

#include "core/html/dom/H5Element.h"
#include "core/html/mutation/MutationObserverInit.h"

namespace orvane {

class MutationObserver;

class MutationObserverRegistration final : public ReferrenceObject<0> {
public:
    MutationObserverRegistration(MutationObserver& observer, H5Element& node, MutationObserverInit options);
    ~MutationObserverRegistration() override;

    MutationObserver& observer() const { return *observer_; }
    const MutationObserverInit& options() const { return options_; }
    void reset(MutationObserverInit options);

    // `node` is where the change happened: the observed node or one below it.
    bool should_receive(const H5Element& node, uint8_t kind, std::string_view attribute_name) const;

    // Goes on watching a descendant that is being removed, until clear_transients().
    void add_transient(H5Element& node);
    void clear_transients();
    // The caller holds a reference, since the node's may have been the last.
    void remove_from_node();

private:
    ObjectPtr<MutationObserver> observer_;
    WeakPtr<H5Element> node_;
    MutationObserverInit options_;
    ElementList transient_nodes_;
    ObjectPtr<H5Element> node_kept_alive_;  // While there are transient nodes.
};

}  // namespace orvane
