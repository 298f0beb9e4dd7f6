/*
 * Gives scripts an object whose properties read and write one element's style. The first object
 * made in a runtime registers the class and builds a prototype with a getter and setter for each
 * row of style_properties(). An accessor finds its property by the row in its magic number, and
 * its element through the weak pointer stored in the object it is called on.
 */
#include "core/html/style/style_object.h"

#include <string>

#include "core/html/dom/H5ElementTag.h"
#include "core/html/style/element_style.h"
#include "core/script/native_function.h"

namespace orvane {
namespace {

using StyleTarget = WeakPtr<H5ElementTag>;

// The id is drawn once and serves every runtime; the class itself is registered in each runtime
// separately.
JSClassID style_class_id() {
    static const JSClassID id = [] {
        JSClassID fresh = 0;
        return JS_NewClassID(&fresh);
    }();
    return id;
}

// Null for anything but a style object.
StyleTarget* style_target(JSValueConst object) {
    // JS_GetOpaque compares the class id, so a getter called on some other object ends up with
    // null rather than a foreign pointer.
    return static_cast<StyleTarget*>(JS_GetOpaque(object, style_class_id()));
}

// Null both for a foreign `this` and for an element that is gone. The returned pointer keeps the
// element alive while the accessor works on it.
ObjectPtr<H5ElementTag> styled_element(const script::CallStack& frame) {
    const StyleTarget* target = style_target(frame.this_value());
    return target ? target->lock() : nullptr;
}

// Accessors carry their property's row as their magic number.
Atom accessed_style_name(const script::CallStack& frame) {
    return style_properties()[static_cast<size_t>(frame.magic())].name;
}

int style_prop_getter(script::CallStack& frame) {
    const auto element = styled_element(frame);
    return frame.set_result(element ? get_element_style(*element, accessed_style_name(frame))
                                    : std::string_view());
}

void style_prop_setter(script::CallStack& frame, std::string_view value) {
    if (const auto element = styled_element(frame))
        set_element_style(*element, accessed_style_name(frame), value);
}

// An ordinary assignment, so a name without an accessor only adds a property to this one object.
int js_style_setProperty(script::CallStack& frame) {
    if (frame.count() < 2) {
        script::throw_error(frame.context(), "setProperty need 2 arg");
        return 0;
    }
    const std::string name = frame.get_string_arg(0);
    // For a known property this finds the setter on the prototype and so ends in
    // style_prop_setter.
    script::set_property_string(frame.context(), frame.this_value(), name.c_str(), frame.get_string_arg(1));
    return 0;
}

void define_style_accessor(JSContext* ctx, JSValueConst prototype, const StyleProperty& property, int row) {
    const std::string name(property.script_name);
    const auto getter = script::ScriptVar::adopt(
        ctx, script::new_function<&style_prop_getter>(ctx, row, ("get_" + name).c_str(), 0));
    const auto setter = script::ScriptVar::adopt(
        ctx, script::new_function<&style_prop_setter>(ctx, row, ("set_" + name).c_str(), 1));
    // Both spellings share one pair of functions. Where they are the same word, the second round
    // defines the same pair again, which a non-configurable property accepts.
    for (const char* spelling : {name.c_str(), property.name.c_str()}) {
        const JSAtom key = JS_NewAtom(ctx, spelling);
        // With flags of 0 the accessors are neither enumerable nor configurable: scripts don't
        // meet them in a for-in loop and can't delete them.
        JS_DefinePropertyGetSet(ctx, prototype, key, getter.to_script(ctx), setter.to_script(ctx), 0);
        JS_FreeAtom(ctx, key);
    }
}

JSValue new_style_prototype(JSContext* ctx) {
    const JSValue prototype = script::new_object(ctx);
    JS_DefinePropertyValueStr(ctx, prototype, "setProperty",
                              script::new_function<&js_style_setProperty>(ctx, 0, "style.setProperty"),
                              JS_PROP_C_W_E);
    // Must count in step with style_properties(), since accessed_style_name() uses the number as
    // an index into it.
    int row = 0;
    for (const StyleProperty& property : style_properties())
        define_style_accessor(ctx, prototype, property, row++);
    return prototype;
}

// A runtime has one context, which keeps the class's prototype until it closes.
void register_style_class(JSContext* ctx) {
    // JS_NewClass copies what it needs, so the definition may be a local. The finalizer frees the
    // weak pointer and leaves the element alone; an object that never got one gives null, which
    // delete ignores.
    const JSClassDef definition{
        .class_name = "Object",
        .finalizer = [](JSRuntime*, JSValue object) { delete style_target(object); },
    };
    JS_NewClass(JS_GetRuntime(ctx), style_class_id(), &definition);
    // The context takes over the prototype, so it isn't freed here.
    JS_SetClassProto(ctx, style_class_id(), new_style_prototype(ctx));
}

}  // namespace

JSValue new_style_object(JSContext* ctx, H5ElementTag& element) {
    if (!JS_IsRegisteredClass(JS_GetRuntime(ctx), style_class_id())) register_style_class(ctx);
    const JSValue object = JS_NewObjectClass(ctx, static_cast<int>(style_class_id()));
    // The object owns this weak pointer until its finalizer runs. A failed creation allocates
    // none, and the exception goes back to the caller.
    if (!script::is_exception(object)) JS_SetOpaque(object, new StyleTarget(&element));
    return object;
}

}  // namespace orvane
