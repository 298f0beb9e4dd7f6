// A virtual node: what script asked for, and while it is mounted, what was made of it.
//
// A vnode that holds script values belongs to its script object, and a VNodeRef is a reference to that
// object. So the collector sees each edge of the tree exactly once, and neither marking nor freeing a deep
// tree recurses. Texts and placeholders hold no such values; they have no object and are counted natively.
#pragma once

#include <string>
#include <vector>

#include "common/public/ClassStats.h"
#include "core/html/dom/H5Element.h"
#include "core/script/ScriptVar.h"
#include "ext/Pool.h"

namespace orvane {

class CPRuntime;
class CPVNode;
using script::ScriptVar;

// Keeps a vnode alive, or is null.
class VNodeRef {
public:
    VNodeRef() = default;
    inline VNodeRef(CPVNode* node);
    VNodeRef(const VNodeRef& other) : VNodeRef(other.node_) {}
    VNodeRef(VNodeRef&& other) noexcept
        : node_(std::exchange(other.node_, nullptr)), object_(std::exchange(other.object_, nullptr)) {}
    VNodeRef& operator=(VNodeRef other) noexcept {
        std::swap(node_, other.node_);
        std::swap(object_, other.object_);
        return *this;
    }
    ~VNodeRef() {
        if (node_) release();
    }

    CPVNode* get() const { return node_; }
    CPVNode* operator->() const { return node_; }
    CPVNode& operator*() const { return *node_; }
    explicit operator bool() const { return node_ != nullptr; }

    void mark(JSRuntime* runtime, JS_MarkFunc* mark) const;

private:
    inline void release();
    void release_leaf();

    CPVNode* node_ = nullptr;
    // Kept here because the collector finalises a cycle in any order: the node may be recycled already.
    void* object_ = nullptr;
};

using VNodeList = std::vector<VNodeRef>;

enum class VNodeKind : uint8_t {
    Hole,  // null or undefined: keeps its siblings' positions, and is never diffed
    Element,
    Component,
    Text,
    Blank,  // a boolean or any other type: diffed, but shows nothing
};

class CPVNode : public Pooled {
public:
    static constexpr int32_t kTextType = 3;

    static void define_class(JSContext* ctx);
    // Null for any other value.
    static CPVNode* from_script(JSValueConst value);

    // A node with a script object and a fresh serial.
    static VNodeRef create(CPRuntime& runtime, ScriptVar type);
    // A text or a placeholder.
    static VNodeRef create_leaf(CPRuntime& runtime, ScriptVar type);
    // A node with a fresh serial that nothing refers to yet: the caller fills it in and then calls show().
    static CPVNode* begin(CPRuntime& runtime, ScriptVar&& type);
    // An unmounted node with this one's type, key, text, props, ref, serial and depth, but no children.
    VNodeRef copy() const;
    // The same, for a caller that calls show() on it.
    CPVNode* begin_copy() const;
    // Makes the script object of a node from begin(), with the properties of `model` and `values` (one for
    // each, consumed) in a single step; with no model it has no properties.
    ScriptVar show(const ScriptVar& model = {}, JSValue* values = nullptr);

    // Undefined for a leaf.
    ScriptVar script_object() const;
    bool is_component() const { return kind == VNodeKind::Component; }
    void renew_serial();

    // Makes `old`'s rendered children this node's.
    void take_output_of(CPVNode& old);
    // For a node that has left the rendered tree: script may keep it, but not through it what it mounted.
    void retire();
    void reset();

    // ---- As it was made ----

    VNodeKind kind = VNodeKind::Hole;
    bool optimizeDiffProps = false;
    // Equal serials mean the same node, rendered again.
    uint32_t serial = 0;
    ScriptVar type;
    ScriptVar props;
    ScriptVar ref;
    std::string key;
    std::string text;
    // The diff never changes this list, so a node can be rendered any number of times.
    VNodeList children;

    // ---- As it is mounted ----

    // The children in their mounted form; for a component, what it rendered.
    VNodeList rendered;
    ScriptVar component;
    // For a component, the first node of its output.
    ObjectPtr<H5Element> dom;
    PoolWeakPtr<CPVNode> parent;
    // 0 for a root, and for a node that has never been mounted.
    uint32_t depth = 0;
    // The next number of useId; only a root's counts.
    uint32_t idCounter = 0;

private:
    friend class VNodeRef;

    static CPVNode* take(CPRuntime& runtime, ScriptVar&& type);
    static void finalize(JSRuntime* runtime, JSValue object);
    static void gc_mark(JSRuntime* runtime, JSValueConst object, JS_MarkFunc* mark);

    CPRuntime* runtime_ = nullptr;
    // The runtime's engine, for the references that VNodeRef counts inline.
    JSRuntime* engine_ = nullptr;
    void* object_ = nullptr;
    uint32_t leaf_references_ = 0;
    [[no_unique_address]] InstanceCounter<"CPVNode"> counter_;
};

inline VNodeRef::VNodeRef(CPVNode* node) : node_(node), object_(node ? node->object_ : nullptr) {
    if (object_) {
        JS_DupValueRT(node_->engine_, JS_MKPTR(JS_TAG_OBJECT, object_));
    } else if (node_) {
        ++node_->leaf_references_;
    }
}

inline void VNodeRef::release() {
    if (object_) {
        JS_FreeValueRT(node_->engine_, JS_MKPTR(JS_TAG_OBJECT, object_));
    } else {
        release_leaf();
    }
}

}  // namespace orvane
