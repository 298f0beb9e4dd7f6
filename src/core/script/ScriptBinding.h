// The base of every native object that script can see, and the wrappers that stand for it in script.
// ClassBuilder.h shows how a class lists its members.
#pragma once

#include <cstdint>
#include <type_traits>

#include "common/public/km_object.h"
#include "core/script/ContextMember.h"
#include "quickjs.h"

// Declares, in a public section, that a class has a script class of its own; OV_BIND_CLASS defines it.
// A class without this line appears in script as its nearest base that has one.
#define OV_SCRIPT_CLASS(Class)                                         \
    using ScriptSelf = Class;                                          \
    static const ::orvane::script::ClassInfo kScriptClass;             \
    const ::orvane::script::ClassInfo& script_class() const override { \
        return kScriptClass;                                           \
    }                                                                  \
    static void bind_members(::orvane::script::ClassBuilder<Class>& members)

namespace orvane::script {

template <class T>
class ClassBuilder;
struct ClassRecord;

// A script class: one static object each, which enters itself in the class registry.
class ClassInfo {
public:
    using Describe = void (*)(ClassRecord&);

    ClassInfo(const char* name, const ClassInfo* parent, Describe describe);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const char* name() const { return name_; }
    // Null for a root class.
    const ClassInfo* parent() const { return parent_; }
    // The position in the registry.
    uint32_t index() const { return index_; }
    bool derives_from(const ClassInfo& base) const;

private:
    const char* name_;
    const ClassInfo* parent_;
    uint32_t index_;
};

// An object and its wrapper refer to each other. release() breaks that cycle as soon as neither side has
// another holder; the collector breaks longer ones, for which each script value that native code holds must
// be reported by at most one wrapper: see gc_mark().
//
// A binding that is handed to script must live on the heap (make_object), never on the stack.
class ScriptBinding : public ReferrenceObject<0>, public ContextMember<ScriptBinding> {
public:
    using ScriptSelf = ScriptBinding;

    ~ScriptBinding() override;
    bool release() override;

    virtual const ClassInfo& script_class() const = 0;
    const char* class_name() const { return script_class().name(); }

    // The context of the attached wrapper; null until script has seen the object.
    JSContext* script_context() const { return context_; }
    bool has_js_value() const { return JS_IsObject(wrapper_); }
    // A new reference to the attached wrapper; undefined when the object has none in that context.
    JSValue get_js_value(JSContext* ctx) const;
    // The attached wrapper, or else a passing one that neither keeps the object alive nor stays attached.
    JSValue to_js_object(JSContext* ctx);
    // Keeps `wrapper` as this object's script object, unless it has one already.
    void attach_js_value(JSContext* ctx, JSValueConst wrapper);
    // Lets go of every script value. An override drops its own first and then calls its base.
    virtual void detach();

    // Reports to the collector what this object keeps alive: ScriptVar::mark() for each script value, and
    // mark_as_member() for each binding it owns. Never the wrapper; that is done here. Reporting too little
    // is safe: the value lives until its holder lets go or the context closes.
    virtual void gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) {}
    // For an owner's gc_mark(), in place of calling gc_mark() on a child. `owner_references` is the number
    // of counted references that the owner holds; a child that has other holders too is left alone.
    void mark_as_member(JSRuntime* runtime, JS_MarkFunc* mark, int owner_references = 1);
    // True when the native side is known to keep this object alive, which spares the collector the walk.
    // It counts only while something besides the wrapper holds a reference: an object that must outlive
    // its script references, such as a request in flight, holds one to itself.
    virtual bool is_in_use() const { return false; }

protected:
    // Has `ctx` detach this object when it closes. Does nothing when the object already has a context.
    void join_context(JSContext* ctx);

private:
    friend class Wrapper;

    JSValue wrapper_ = JS_UNDEFINED;
    JSContext* context_ = nullptr;
};

// The object's attached wrapper, made on first use; null for a null object. A wrapper made by wrap() keeps
// the object alive. One made by wrap_weak() does not, and `isValid` tells script when its object is gone.
JSValue wrap(JSContext* ctx, ScriptBinding* object);
JSValue wrap_weak(JSContext* ctx, ScriptBinding* object);
// Makes the context's global object the weak wrapper of `object`, whose class is a global_class(). Once for
// each context.
void bind_global_object(JSContext* ctx, ScriptBinding& object);
// Puts `alias` on the global object as another name of the class's constructor: the same object, which is
// made when either name is first read.
void declare_class_alias(JSContext* ctx, const char* alias, const ClassInfo& info);

// The living object behind a wrapper, provided that its class derives from `expected` (null: any class).
// Null for every other value; never throws.
ScriptBinding* find_native(JSValueConst value, const ClassInfo* expected = nullptr);
// Like find_native(), but a value other than null that does not fit throws "expect type ...".
ScriptBinding* get_native(JSContext* ctx, JSValueConst value, const ClassInfo& expected);
// Like find_native(), but a primitive other than null and undefined throws "expect object".
ScriptBinding* arg_to_native(JSContext* ctx, JSValueConst value, const ClassInfo* expected);

// T's script class; null for ScriptBinding, which stands for any.
template <class T>
constexpr const ClassInfo* class_of() {
    static_assert(std::is_same_v<typename T::ScriptSelf, T>, "T needs its own OV_SCRIPT_CLASS");
    if constexpr (std::is_same_v<T, ScriptBinding>) {
        return nullptr;
    } else {
        return &T::kScriptClass;
    }
}

template <class T>
T* find_native(JSValueConst value) {
    return static_cast<T*>(find_native(value, class_of<T>()));
}
template <class T>
T* get_native(JSContext* ctx, JSValueConst value) {
    return static_cast<T*>(get_native(ctx, value, *class_of<T>()));
}
template <class T>
T* arg_to_native(JSContext* ctx, JSValueConst value) {
    return static_cast<T*>(arg_to_native(ctx, value, class_of<T>()));
}

}  // namespace orvane::script
