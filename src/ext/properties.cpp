/*
 * Compares an element's new props with its old ones and applies the differences. Keys that have
 * gone are undone first; then each prop goes, by its name, to the inline style, the class, a
 * listener or a plain attribute. Names are compared as atoms, and the style and event names are
 * looked up in two tables that live in the script state and are filled on first use.
 */
#include "ext/properties.h"

#include "common/public/Profiler.h"
#include "common/public/string_util.h"
#include "core/html/dom/element_events.h"
#include "core/html/style/element_style.h"
#include "core/script/ScriptState.h"

namespace orvane {
namespace {

// The handler properties of virtual nodes. Each is known in this spelling and in lower case.
constexpr std::string_view kHandlerProperties[] = {
    "onClick",
    "onLoad",
    "onMouseDown",
    "onMouseMove",
    "onMouseOut",
    "onMouseOver",
    "onMouseUp",
    "onMouseLeave",
    "onMouseEnter",
    "onWheel",
    "onAnimationStart",
    "onAnimationEnd",
    "onAnimationIteration",
    "onTransitionStart",
    "onTransitionEnd",
    "onDrag",
    "onDragStart",
    "onDragEnd",
    "onDragEnter",
    "onDragLeave",
    "onDragOver",
    "onDrop",
    "onScroll",
    "onTouchCancel",
    "onTouchEnd",
    "onTouchMove",
    "onTouchStart",
    "onChange",
    "onInput",
    "onKeyDown",
    "onKeyPress",
    "onKeyUp",
};

// Both tables are made for a page when its renderer first looks a prop up in one: most pages set none.
void fill_name_tables(script::ScriptState& state) {
    const auto script_atom = [&](std::string_view name) {
        return JS_NewAtomLen(state.context(), name.data(), name.size());
    };
    for (const StyleProperty& property : style_properties()) {
        state.style_property_names.emplace(script_atom(property.script_name), property.name);
    }
    for (const std::string_view property : kHandlerProperties) {
        const std::string key = to_lower(property);
        // Both spellings lead to the type made from the lower-case one, so "onMouseDown" and
        // "onmousedown" share their listeners.
        state.handler_names.emplace(script_atom(property), event_type_of(key));
        state.handler_names.emplace(script_atom(key), event_type_of(key));
    }
}

const script::ScriptState& with_name_tables(const CPRuntime& runtime) {
    script::ScriptState& state = runtime.script_state();
    // One table answers for both: the handler names are filled last and from a list that is not
    // empty, so once they are there the style names are too.
    if (state.handler_names.empty()) fill_name_tables(state);
    return state;
}

// These two are the element's content, which the diff itself looks after.
bool is_content_prop(const CPRuntime& runtime, JSAtom name) {
    return name == runtime.atom(CPName::Children) || name == runtime.atom(CPName::DangerouslySetInnerHTML);
}

bool is_class_prop(const CPRuntime& runtime, JSAtom name) {
    return name == runtime.atom(CPName::ClassName) || name == runtime.atom(CPName::Class);
}

// Null for a prop that names no event.
const std::string* event_type_of_prop(const CPRuntime& runtime, JSAtom name) {
    // The result points into the table, so it holds for as long as the entry stays there.
    const auto& types = with_name_tables(runtime).handler_names;
    const auto entry = types.find(name);
    return entry == types.end() ? nullptr : &entry->second;
}

// A key that has gone, or is null, keeps its declaration. Numbers get no unit.
void proxySetStyleObject(CPRuntime& runtime, H5ElementTag& element, const ScriptVar& style,
                         const ScriptVar& old) {
    OV_PROFILE_ZONE("orvane::proxySetStyleObject");
    const auto& properties = with_name_tables(runtime).style_property_names;
    runtime.for_each_property(style, [&](JSAtom name, const ScriptVar& value) {
        const auto property = properties.find(name);
        // Names that are not style properties, and values other than strings and numbers, are
        // passed over without an error.
        if (property == properties.end() || !(value.isString() || value.isNumber())) return;
        // An old style that was a string offers nothing to compare with, so then each declaration
        // is set.
        if (old.isObject() && runtime.get(old, name) == value) return;
        set_element_style(element, property->second, script::ScopedText(runtime.context(), value.value()));
    });
}

void set_style_prop(CPRuntime& runtime, H5Element& element, const ScriptVar& value, const ScriptVar& old) {
    if (value.isString()) {
        element.set_style(script::ScopedText(runtime.context(), value.value()));
    } else if (H5ElementTag* tag = element.as_tag()) {
        proxySetStyleObject(runtime, *tag, value, old);
    }
}

// For every other attribute, false means absent.
bool spells_out_false(std::string_view attribute) {
    // With false, "aria-hidden" is kept and written out as text, while "disabled" is removed.
    return attribute == "value" || attribute.starts_with("data-") || attribute.starts_with("aria-");
}

void set_attribute_prop(CPRuntime& runtime, H5Element& element, Atom name, const ScriptVar& value) {
    if (!value.isValid() || (value.isBool() && !value.toBool() && !spells_out_false(name.view()))) {
        element.removeAttribute(name);
    } else if (!value.isFunction()) {
        element.set_attribute(name, runtime.text_of(value));
    }
}

void cpSetProperty(CPRuntime& runtime, H5Element& element, JSAtom name, const ScriptVar& value,
                   const ScriptVar& old) {
    OV_PROFILE_ZONE("orvane::cpSetProperty", "cpSetProperty");
    // Null also stands for a prop that the old props lack, so a new prop whose value is null stops
    // here and touches nothing.
    if (old.isNull() ? value.isNull() : value == old) return;
    if (name == runtime.atom(CPName::Style)) {
        set_style_prop(runtime, element, value, old);
    } else if (is_class_prop(runtime, name)) {
        // A value that is neither missing nor a string, such as a number, leaves the class as it
        // is.
        if (!value.isValid()) element.set_class_attribute({});
        if (value.isString())
            element.set_class_attribute(script::ScopedText(runtime.context(), value.value()));
    } else if (const std::string* type = event_type_of_prop(runtime, name)) {
        // Those that script added go too.
        element.clear_listeners_of(*type);
        // The old handler is gone by now, so a value that is no function simply leaves the event
        // without one.
        if (value.isFunction()) element.add_listener(*type, value);
    } else {
        set_attribute_prop(runtime, element, runtime.attribute_name(name), value);
    }
}

// Must sort names in the same way as cpSetProperty, or a prop that goes would leave behind what
// was set for it.
void remove_prop(CPRuntime& runtime, H5Element& element, JSAtom name) {
    if (name == runtime.atom(CPName::Style)) {
        element.set_style({});
    } else if (is_class_prop(runtime, name)) {
        element.set_class_attribute({});
    } else if (const std::string* type = event_type_of_prop(runtime, name)) {
        element.clear_listeners_of(*type);
    } else {
        element.removeAttribute(runtime.attribute_name(name));
    }
}

}  // namespace

void cpDiffProps(CPRuntime& runtime, H5Element& element, const ScriptVar& props, const ScriptVar& old_props) {
    OV_PROFILE_ZONE("orvane::cpDiffProps");
    // A prop that the old ones lack was null.
    const ScriptVar none = ScriptVar::null(nullptr);
    // A new element has nothing to remove, and each of its props is compared with null.
    if (!old_props.isObject()) {
        runtime.for_each_property(props, [&](JSAtom name, const ScriptVar& value) {
            if (!is_content_prop(runtime, name)) cpSetProperty(runtime, element, name, value, none);
        });
        return;
    }
    // The order matters where two names share one target. From {class: "a"} to {className: "b"},
    // this pass clears the class and the next sets "b"; the other way round, the element would end
    // up with no class.
    runtime.for_each_property(old_props, [&](JSAtom name, const ScriptVar&) {
        if (!is_content_prop(runtime, name) && !runtime.has(props, name)) remove_prop(runtime, element, name);
    });
    runtime.for_each_property(props, [&](JSAtom name, const ScriptVar& value) {
        if (is_content_prop(runtime, name)) return;
        cpSetProperty(runtime, element, name, value,
                      runtime.has(old_props, name) ? runtime.get(old_props, name) : none);
    });
}

}  // namespace orvane
