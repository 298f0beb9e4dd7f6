// The entries of the diff's explicit stack. Each is opened once, which may push more, and closed once after
// all of those:
//
//     DiffNode -> [DiffElementNode ->] DiffChildrenNode -> a DiffItemNode for each child -> DiffNode -> ...
#pragma once

#include "ext/CPVNode.h"
#include "ext/DomCursor.h"

namespace orvane {

class CPDiffContext;
class DiffChildrenNode;
class DiffItemNode;

class CPDiffNode : public Pooled {
public:
    virtual ~CPDiffNode() = default;

    virtual void open(CPDiffContext& diff) = 0;
    virtual void close(CPDiffContext& diff) = 0;
    virtual void recycle(CPRuntime& runtime) = 0;
    void reset();

    bool opened = false;
    VNodeRef vnode;
    // What stood in its place at the last render; may be null.
    VNodeRef oldVNode;
    // Both belong to an entry further down the stack, or to the caller of the diff.
    DomCursor* cursor = nullptr;
    const ScriptVar* globalContext = nullptr;  // context id -> provider instance
};

// One vnode of any kind.
class DiffNode final : public CPDiffNode {
public:
    void open(CPDiffContext& diff) override;
    void close(CPDiffContext& diff) override;
    void recycle(CPRuntime& runtime) override;

    // Null for the root of the diff.
    DiffItemNode* item = nullptr;
};

// The DOM element of an element vnode: its inner HTML, its props, then its children.
class DiffElementNode final : public CPDiffNode {
public:
    void open(CPDiffContext& diff) override;
    void close(CPDiffContext& diff) override;
    void recycle(CPRuntime& runtime) override;

private:
    ObjectPtr<H5Element> resultDom_;
};

// A child's place in its list.
class DiffItemNode final : public CPDiffNode {
public:
    void open(CPDiffContext& diff) override;
    void close(CPDiffContext& diff) override;
    void recycle(CPRuntime& runtime) override;

    DiffChildrenNode* list = nullptr;
    // The child is a component that did not render, so nothing has placed its nodes yet.
    bool keptOutput = false;

private:
    void queue_refs(CPRuntime& runtime);
};

// A ref that receives its value when the list closes.
struct CPRefRecord {
    ScriptVar ref;
    ScriptVar value;
    VNodeRef vnode;
};

// The list `rendered` of a vnode, against that of the old one.
class DiffChildrenNode final : public CPDiffNode {
public:
    void open(CPDiffContext& diff) override;
    void close(CPDiffContext& diff) override;
    void recycle(CPRuntime& runtime) override;
    void reset();

    // An element starts a cursor for its children, and a provider a context.
    DomCursor ownCursor;
    ScriptVar ownContext;
    ObjectPtr<H5Element> firstDom;
    std::vector<CPRefRecord> refs;

private:
    void settle_leaf(CPDiffContext& diff, CPVNode& child, VNodeRef old);
    void apply_refs(CPRuntime& runtime);
    void restore_order();

    // The old children that no new one has claimed; the other slots are null.
    VNodeList unmatched_;
    // The old children of the leaves that this entry has settled itself.
    VNodeList settled_;
    bool orderChanged_ = false;
};

}  // namespace orvane
