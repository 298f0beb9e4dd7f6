// The script objects that stand for native ones. Private to this folder; ScriptBinding.h is the interface.
//
// All wrappers share one engine class, which script cannot give to an object of its own. That class proves
// that an object's opaque pointer is a NativeRecord; the native object then tells its real script class.
#pragma once

#include "core/script/ScriptBinding.h"

namespace orvane::script {

// A wrapper holds its object through exactly one of the two pointers.
struct NativeRecord : TrackedAllocation {
    ObjectPtr<ScriptBinding> strong;
    WeakPtr<ScriptBinding> weak;

    ScriptBinding* object() const { return strong ? strong.get() : weak.get(); }
};

class Wrapper {
public:
    enum class Hold { Strong, Weak };

    static void define_engine_class(JSRuntime* runtime);

    // A new wrapper that is not attached to the object.
    static JSValue create(JSContext* ctx, ScriptBinding& object, Hold hold);
    // Turns a plain object into a wrapper.
    static void convert(JSContext* ctx, JSValueConst plain, ScriptBinding& object, Hold hold);
    // Null for anything but a wrapper.
    static NativeRecord* record(JSValueConst value);

private:
    static JSClassID engine_class();
    static void fill(JSContext* ctx, JSValueConst wrapper, ScriptBinding& object, Hold hold);
    static ScriptBinding* owned_and_attached(JSValueConst wrapper);
    static void finalize(JSRuntime* runtime, JSValue wrapper);
    static void gc_mark(JSRuntime* runtime, JSValueConst wrapper, JS_MarkFunc* mark);
};

}  // namespace orvane::script
