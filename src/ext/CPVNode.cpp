/*
 * Ties the life of pooled vnodes to script objects and to a native count. A vnode is taken from
 * the pool, filled in, and either given a script object by show() or left as a leaf. References
 * then decide when it goes: the finaliser of its object recycles it, or for a leaf the last
 * VNodeRef does. Recycling resets the node for its next use, so a raw pointer must not outlast
 * those references.
 */
#include "ext/CPVNode.h"

#include <cstdlib>

#include "ext/CPRuntime.h"

namespace orvane {
namespace {

JSClassID vnode_class = 0;
// Counted up before use, so the first serial is 1; leaves keep the 0 that reset() leaves.
uint32_t last_vnode_serial = 0;

JSValue as_object_value(void* object) {
    return JS_MKPTR(JS_TAG_OBJECT, object);
}

VNodeKind kind_of_type(const ScriptVar& type) {
    if (type.isString()) return VNodeKind::Element;
    if (type.isNumber()) return type.toInt32() == CPVNode::kTextType ? VNodeKind::Text : VNodeKind::Blank;
    if (type.isFunction()) return VNodeKind::Component;
    return type.isValid() ? VNodeKind::Blank : VNodeKind::Hole;
}

}  // namespace

void VNodeRef::release_leaf() {
    if (--node_->leaf_references_ == 0) node_->runtime_->recycle(node_);
}

void VNodeRef::mark(JSRuntime* runtime, JS_MarkFunc* mark) const {
    if (object_) JS_MarkValue(runtime, as_object_value(object_), mark);
}

void CPVNode::define_class(JSContext* ctx) {
    const JSClassDef definition{.class_name = "CPVNode", .finalizer = finalize, .gc_mark = gc_mark};
    JS_NewClass(JS_GetRuntime(ctx), JS_NewClassID(&vnode_class), &definition);
    JS_SetClassProto(ctx, vnode_class, JS_GetPrototype(ctx, ScriptVar::newObject(ctx).value()));
}

CPVNode* CPVNode::from_script(JSValueConst value) {
    return static_cast<CPVNode*>(JS_GetOpaque(value, vnode_class));
}

CPVNode* CPVNode::take(CPRuntime& runtime, ScriptVar&& type) {
    CPVNode* node = runtime.take<CPVNode>();
    node->runtime_ = &runtime;
    node->engine_ = runtime.engine();
    node->kind = kind_of_type(type);
    node->type = std::move(type);
    return node;
}

CPVNode* CPVNode::begin(CPRuntime& runtime, ScriptVar&& type) {
    CPVNode* node = take(runtime, std::move(type));
    node->renew_serial();
    return node;
}

ScriptVar CPVNode::show(const ScriptVar& model, JSValue* values) {
    JSContext* ctx = runtime_->context();
    const auto class_id = static_cast<int>(vnode_class);
    JSValue object = JS_UNDEFINED;
    if (model.isObject()) {
        object = JS_NewObjectClassShapedAs(ctx, vnode_class, model.value(), values);
        if (JS_IsException(object)) runtime_->keep_pending_exception();
    }
    // Also the fallback when the shaped object could not be made: that error is kept aside, and
    // the vnode gets an object without properties.
    if (!JS_IsObject(object)) object = JS_NewObjectClass(ctx, class_id);
    if (!JS_IsObject(object)) std::abort();  // Out of memory.

    object_ = JS_VALUE_GET_PTR(object);
    JS_SetOpaque(object, this);
    return runtime_->adopt(object);
}

VNodeRef CPVNode::create(CPRuntime& runtime, ScriptVar type) {
    CPVNode* node = begin(runtime, std::move(type));
    // Holds the only reference until the returned VNodeRef has taken its own. Without it the
    // object would be finalised at once and the node recycled.
    const ScriptVar object = node->show();
    return node;
}

VNodeRef CPVNode::create_leaf(CPRuntime& runtime, ScriptVar type) {
    return take(runtime, std::move(type));
}

CPVNode* CPVNode::begin_copy() const {
    CPVNode* twin = take(*runtime_, ScriptVar(type));
    twin->key = key;
    twin->text = text;
    twin->props = props;
    twin->ref = ref;
    twin->serial = serial;
    twin->depth = depth;
    return twin;
}

VNodeRef CPVNode::copy() const {
    CPVNode* twin = begin_copy();
    if (!object_) return twin;
    const ScriptVar object = twin->show();
    return twin;
}

ScriptVar CPVNode::script_object() const {
    return object_ ? ScriptVar::retain(runtime_->context(), as_object_value(object_)) : ScriptVar();
}

void CPVNode::renew_serial() {
    serial = ++last_vnode_serial;
}

void CPVNode::take_output_of(CPVNode& old) {
    rendered.swap(old.rendered);
    // After the swap `old` holds what this node had rendered before, which is dropped here.
    old.rendered.clear();
    for (const VNodeRef& child : rendered) child->parent = this;
}

void CPVNode::retire() {
    rendered.clear();
    component.reset();
    dom.reset();
}

// Pool::recycle() raises the generation first, so weak pointers already read null while these
// references are let go.
void CPVNode::reset() {
    retire();
    children.clear();
    type.reset();
    props.reset();
    ref.reset();
    key.clear();
    text.clear();
    parent = {};
    serial = depth = idCounter = 0;
    optimizeDiffProps = false;
    // VNodeRef tells a leaf by this null; a stale pointer would make the next leaf count
    // references on a dead object.
    object_ = nullptr;
}

void CPVNode::finalize(JSRuntime*, JSValue object) {
    if (CPVNode* node = from_script(object)) node->runtime_->recycle(node);
}

void CPVNode::gc_mark(JSRuntime* runtime, JSValueConst object, JS_MarkFunc* mark) {
    const CPVNode* node = from_script(object);
    if (!node) return;
    // The engine finds dead cycles by discounting each edge it is shown, so these must match the
    // counted references that the node holds. One left out could keep a cycle alive for good;
    // `parent` is weak and does not belong here.
    for (const ScriptVar* value : {&node->type, &node->props, &node->ref, &node->component}) {
        value->mark(runtime, mark);
    }
    for (const VNodeRef& child : node->children) child.mark(runtime, mark);
    for (const VNodeRef& child : node->rendered) child.mark(runtime, mark);
}

}  // namespace orvane
