// The steps of child lists: pairing new children with old ones, placing their nodes, and refs.
#include <algorithm>
#include <limits>

#include "common/public/Profiler.h"
#include "ext/diff.h"
#include "ext/hooks.h"
#include "ext/mounted_tree.h"

namespace orvane {
namespace {

bool cpIsSameVNode(const CPVNode& old, const CPVNode& child) {
    return old.key == child.key && (old.kind == VNodeKind::Hole || old.type == child.type);
}

// Hands out the old children of a list, each at most once, and leaves null in their slots.
class ChildMatcher {
public:
    explicit ChildMatcher(VNodeList& old) : old_(old) {}

    VNodeRef claim_at(size_t index, const CPVNode& child) {
        if (index >= old_.size() || !old_[index]) return {};
        const CPVNode& old = *old_[index];
        const bool matches = old.type.isNull() || old.type.isBool() || cpIsSameVNode(old, child);
        return matches ? std::move(old_[index]) : VNodeRef();
    }

    // The first free one that fits. Only the children with the same key are looked at.
    VNodeRef claim_anywhere(const CPVNode& child) {
        if (old_.empty()) return {};
        if (next_with_key_.size() != old_.size()) link_keys();
        const auto first = first_with_key_.find(child.key);
        if (first == first_with_key_.end()) return {};

        for (size_t* link = &first->second; *link != kEnd;) {
            VNodeRef& old = old_[*link];
            if (!old) {
                *link = next_with_key_[*link];
            } else if (cpIsSameVNode(*old, child)) {
                return std::move(old);
            } else {
                link = &next_with_key_[*link];
            }
        }
        return {};
    }

private:
    static constexpr size_t kEnd = std::numeric_limits<size_t>::max();

    void link_keys() {
        next_with_key_.resize(old_.size());
        for (size_t index = old_.size(); index-- > 0;) {
            if (!old_[index]) continue;
            size_t& first = first_with_key_.try_emplace(old_[index]->key, kEnd).first->second;
            next_with_key_[index] = std::exchange(first, index);
        }
    }

    VNodeList& old_;
    // Made when the first child is not found at its old position. The claimed nodes outlive the matcher.
    std::unordered_map<std::string_view, size_t> first_with_key_;
    std::vector<size_t> next_with_key_;
};

// A text or a placeholder without a ref opens nothing and queues nothing, so its item is done at once.
bool is_plain_leaf(const CPVNode& node) {
    return node.kind != VNodeKind::Element && node.kind != VNodeKind::Component && !node.ref.isValid();
}

// Puts the output of a list's child before the cursor. `placed_by_render` tells that the child is a component
// whose render has placed its nodes already.
void place_output(DomCursor& cursor, const DiffChildrenNode& list, const CPVNode& child,
                  bool placed_by_render) {
    if (child.is_component()) {
        if (placed_by_render) return;
        for (const auto& node : cpTopDomNodes(child.rendered)) cursor.place(*node);
    } else if (const ObjectPtr<H5Element> node = child.dom) {
        cursor.place(*node);
    } else if (!list.vnode->is_component()) {
        // A blank child passes over one old node. In a component's list that could be an outer sibling.
        cursor.skip();
    }
}

}  // namespace

void DiffChildrenNode::open(CPDiffContext& diff) {
    OV_PROFILE_ZONE("orvane::cpDiffChildrenOpen");
    if (oldVNode) unmatched_.swap(oldVNode->rendered);
    ChildMatcher matcher(unmatched_);
    // A list of nothing but plain leaves needs no item entries.
    const bool at_once =
        std::ranges::all_of(vnode->rendered, [](const VNodeRef& child) { return is_plain_leaf(*child); });
    const auto first_item = static_cast<ptrdiff_t>(diff.stack.size());
    // One allocation for a long list, not one for each doubling.
    if (!at_once) diff.stack.reserve(diff.stack.size() + vnode->rendered.size());

    for (size_t index = 0; index < vnode->rendered.size(); ++index) {
        VNodeRef& child = vnode->rendered[index];
        if (child->kind == VNodeKind::Hole) continue;
        // A node is mounted only once; every further use is a copy.
        if (child->depth > 0) {
            VNodeRef copy = child->copy();
            copy->children = child->children;
            child = std::move(copy);
        }
        child->parent = vnode.get();
        child->depth = vnode->depth + 1;

        VNodeRef old = matcher.claim_at(index, *child);
        if (!old && (old = matcher.claim_anywhere(*child))) orderChanged_ = true;
        if (at_once) {
            settle_leaf(diff, *child, std::move(old));
            continue;
        }
        DiffItemNode& item = diff.push<DiffItemNode>(child, std::move(old), *cursor, *globalContext);
        item.list = this;
        item.keptOutput = false;
    }
    std::reverse(diff.stack.begin() + first_item, diff.stack.end());
}

// What the open and close steps of a DiffItemNode do for a plain leaf. The old child is kept until the entry
// is recycled, as an item would keep it: the matcher reads the keys of the children that it has handed out.
void DiffChildrenNode::settle_leaf(CPDiffContext& diff, CPVNode& child, VNodeRef old) {
    cpOpenLeaf(diff, child, old.get());
    cpAfterDiffHook(diff.runtime, nullptr);
    if (!firstDom) firstDom = child.dom;
    place_output(*cursor, *this, child, false);
    if (old) {
        old->retire();
        settled_.push_back(std::move(old));
    }
}

void DiffChildrenNode::close(CPDiffContext& diff) {
    OV_PROFILE_ZONE("orvane::cpDiffChildrenClose");
    if (vnode->is_component()) vnode->dom = firstDom;
    for (; !unmatched_.empty(); unmatched_.pop_back()) {
        if (unmatched_.back()) cpUnmount(diff.runtime, *unmatched_.back(), *cursor);
    }
    apply_refs(diff.runtime);
    if (orderChanged_) restore_order();
}

void DiffChildrenNode::apply_refs(CPRuntime& runtime) {
    const ScriptVar self = vnode->component;
    for (const CPRefRecord& record : refs) {
        if (record.ref.isFunction()) {
            cpGuardedCall(runtime, record.vnode.get(), record.ref, self.value(), record.value);
        } else {
            runtime.set(record.ref, CPName::Current, record.value);
        }
    }
}

// Placement has left the list in order, unless script moved nodes in the meantime. Nodes that are not the
// list's own stay where they are.
void DiffChildrenNode::restore_order() {
    const ElementList nodes = cpTopDomNodes(vnode->rendered);
    H5ElementTag* parent = cursor->parent.get();
    H5Element* following = nullptr;
    for (size_t index = nodes.size(); index-- > 0;) {
        H5Element* node = nodes[index].get();
        if (node->get_parent_element() != parent) continue;
        if (following && node->get_index_in_parent() > following->get_index_in_parent()) {
            parent->insertBefore(node, following);
        }
        following = node;
    }
}

void DiffChildrenNode::recycle(CPRuntime& runtime) {
    runtime.recycle(this);
}

void DiffChildrenNode::reset() {
    CPDiffNode::reset();
    ownCursor = {};
    ownContext.reset();
    firstDom.reset();
    refs.clear();
    settled_.clear();
    orderChanged_ = false;
}

// Only a component needs an entry of its own between its item and what it renders.
void DiffItemNode::open(CPDiffContext& diff) {
    OV_PROFILE_ZONE("orvane::cpDiffItemOpen");
    if (vnode->is_component()) {
        diff.push<DiffNode>(*this).item = this;
    } else {
        cpOpenVNode(diff, *this);
    }
}

void DiffItemNode::close(CPDiffContext& diff) {
    OV_PROFILE_ZONE("orvane::cpDiffItemClose");
    if (!vnode->is_component()) cpAfterDiffHook(diff.runtime, nullptr);
    queue_refs(diff.runtime);
    if (!list->firstDom) list->firstDom = vnode->dom;
    place_output(*cursor, *list, *vnode, !keptOutput);
    if (oldVNode) oldVNode->retire();
}

void DiffItemNode::queue_refs(CPRuntime& runtime) {
    if (!vnode->ref.isValid() || (oldVNode && oldVNode->ref == vnode->ref)) return;
    if (oldVNode && oldVNode->ref.isValid()) list->refs.push_back({oldVNode->ref, runtime.null(), vnode});
    const ScriptVar& instance = vnode->component;
    list->refs.push_back(
        {vnode->ref, instance.isValid() ? instance : ScriptVar::from(runtime.context(), vnode->dom), vnode});
}

void DiffItemNode::recycle(CPRuntime& runtime) {
    runtime.recycle(this);
}

}  // namespace orvane
