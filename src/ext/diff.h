// The diff: compares a vnode tree with the one rendered before and writes the difference into the DOM. It
// never recurses, so only memory limits the depth of a tree.
#pragma once

#include "ext/CPRuntime.h"

namespace orvane {

// One run of the diff. Script that it calls may start another.
class CPDiffContext {
public:
    CPDiffContext(CPRuntime& runtime, H5Document& document);
    ~CPDiffContext();

    // Pushes an entry that works on the same nodes, at the same place, as `from`.
    template <class Entry>
    Entry& push(const CPDiffNode& from) {
        return push<Entry>(from.vnode, from.oldVNode, *from.cursor, *from.globalContext);
    }

    template <class Entry>
    Entry& push(VNodeRef vnode, VNodeRef old, DomCursor& cursor, const ScriptVar& global_context) {
        Entry* entry = runtime.take<Entry>();
        entry->vnode = std::move(vnode);
        entry->oldVNode = std::move(old);
        entry->cursor = &cursor;
        entry->globalContext = &global_context;
        stack.push_back(entry);
        return *entry;
    }

    CPRuntime& runtime;
    const ObjectPtr<H5Document> document;
    std::vector<CPDiffNode*> stack;
    // The instances that have callbacks to run, in the order in which their vnodes closed.
    std::vector<ScriptVar> commitQueue;
};

// The first step of a vnode's entry; a component's entry is a DiffNode.
void cpOpenVNode(CPDiffContext& diff, CPDiffNode& entry);
// That step for a vnode that pushes no entry: a text or a placeholder.
void cpOpenLeaf(CPDiffContext& diff, CPVNode& node, const CPVNode* old);

// `old` is null for a first render.
void cpDiff(CPDiffContext& diff, DomCursor cursor, const VNodeRef& vnode, const VNodeRef& old,
            const ScriptVar& global_context);

}  // namespace orvane
