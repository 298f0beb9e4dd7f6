// What a cascade hands down to the children of an element: the names above them, summed up only when one of
// them matches rules itself, and the pass that it belongs to.
#pragma once

#include <type_traits>

#include "core/html/css/ancestor_filter.h"

namespace orvane {

class H5ElementTag;
struct AlikePass;

// The filter of the names above the children of `parent`: those of `parent` added to its own ancestors'.
// Most elements take the match of an alike element and never read it, so it is made on the first read.
// Each lives on the stack of its parent's cascade, which outlives the children's.
class CascadeAncestors {
public:
    // For the children of `parent`, the first element of the cascade, which also walks up to the root.
    CascadeAncestors(const H5ElementTag* parent, AlikePass& pass) : parent_(parent), pass_(&pass) {}
    CascadeAncestors(const CascadeAncestors& above, const H5ElementTag& parent)
        : above_(&above), parent_(&parent), pass_(above.pass_) {}
    CascadeAncestors(const CascadeAncestors&) = delete;
    CascadeAncestors& operator=(const CascadeAncestors&) = delete;

    const AncestorFilter& filter() const {
        if (!made_) make();
        return room_.filter;
    }
    // The models that alike elements of this cascade take their match from.
    AlikePass& pass() const { return *pass_; }

private:
    void make() const;

    // Left unwritten until it is made.
    union Room {
        Room() {}
        AncestorFilter filter;
    };
    static_assert(std::is_trivially_destructible_v<AncestorFilter>);

    const CascadeAncestors* above_ = nullptr;
    const H5ElementTag* parent_ = nullptr;
    AlikePass* pass_;
    mutable Room room_;
    mutable bool made_ = false;
};

}  // namespace orvane
