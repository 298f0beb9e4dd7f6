#include "ext/CPRuntime.h"

#include <cstdio>

#include "core/helper/time/TimeMgr.h"
#include "core/html/window/H5Window.h"
#include "core/script/evaluation.h"

namespace orvane {
namespace {

constexpr const char* kPropertyNames[] = {
#define CP_NAME(name, text) text,
#include "ext/property_names.inc"
#undef CP_NAME
};

}  // namespace

CPRuntime& cpGetRuntime(JSContext* ctx) {
    return *static_cast<CPRuntime*>(script::get_script_state(ctx)->renderer_state.get());
}

CPRuntime::CPRuntime(script::ScriptState& state)
    : state_(state), context_(state.context()), engine_(state.runtime()) {
    for (size_t index = 0; index < atoms_.size(); ++index) {
        const JSAtom name = JS_NewAtom(context_, kPropertyNames[index]);
        atoms_[index] = keep_atom(name);
        JS_FreeAtom(context_, name);
    }
}

CPRuntime::~CPRuntime() {
    const size_t vnodes = std::get<Pool<CPVNode>>(pools_).release_spares();
    const size_t components = std::get<Pool<CPComponent>>(pools_).release_spares();
    // The live counts are those of the process, so they include the pages that are still open.
    const auto live = [](std::string_view name) { return static_cast<int>(ClassStats::get(name)->live); };
    std::printf("rirerir done, vnode:%d/%d, com:%d/%d\n", live("CPVNode"), static_cast<int>(vnodes),
                live("CPComponent"), static_cast<int>(components));
}

void CPRuntime::run_at_end_of_frame(void (*work)(CPRuntime&)) {
    H5Window* window = H5Window::find_by_script_state(context_);
    if (!window) return;
    TimeMgr::addEndFrameTask(
        [work, id = script::get_context_id(context_)] {
            const script::ScriptState* state = script::ScriptState::from_context_id(id);
            if (!state || !H5Window::find_by_script_state(state->context())) return;
            CPRuntime& runtime = cpGetRuntime(state->context());
            const size_t earlier_errors = runtime.error_count();
            work(runtime);
            runtime.report_errors_since(earlier_errors);
        },
        window);
}

void CPRuntime::keep_pending_exception() {
    const JSValue error = script::get_exception(context_);
    if (!script::is_null(error)) keep_error(adopt(error));
}

ScriptVar CPRuntime::checked(ScriptVar result) {
    if (!result.isException()) return result;
    keep_error(take_exception());
    return {};
}

void CPRuntime::report_errors_since(size_t count) {
    // Reporting runs "error" listeners, which may render.
    const auto first = errors_.begin() + static_cast<ptrdiff_t>(count);
    std::vector<ScriptVar> errors(first, errors_.end());
    errors_.erase(first, errors_.end());
    for (ScriptVar& error : errors) script::report_exception(context_, error.take());
}

JSValue CPRuntime::throw_errors_since(size_t count) {
    ScriptVar last = std::move(errors_.back());
    errors_.pop_back();
    report_errors_since(count);
    return script::throw_value(context_, last.take());
}

JSAtom CPRuntime::keep_atom(JSAtom name) {
    atom_strings_.push_back(adopt(JS_AtomToValue(context_, name)));
    return name;
}

Atom CPRuntime::attribute_name(JSAtom prop) {
    const auto [entry, is_new] = attribute_names_.try_emplace(prop);
    if (is_new) entry->second = Atom(adopt(JS_AtomToString(context_, keep_atom(prop))).toString());
    return entry->second;
}

std::string CPRuntime::text_of(const ScriptVar& value) {
    const script::ScopedText text(context_, value.value());
    if (!text.converted()) keep_pending_exception();
    return std::string(text.view());
}

bool CPRuntime::has(const ScriptVar& object, JSAtom name) {
    // A chain of plain objects and data properties is searched in one step, without the general lookup.
    JSValue value;
    if (const int plain = JS_GetChainDataProperties(context_, object.value(), &name, 1, &value); plain >= 0) {
        script::free_value(context_, value);
        return plain != 0;
    }
    const int found = JS_HasProperty(context_, object.value(), name);
    if (found < 0) keep_pending_exception();
    return found > 0;
}

ScriptVar CPRuntime::get(const ScriptVar& object, JSAtom name) {
    const JSValue value = JS_GetProperty(context_, object.value(), name);
    if (script::is_exception(value)) return checked(adopt(value));
    return script::is_undefined(value) ? ScriptVar() : adopt(value);
}

ScriptVar CPRuntime::get_by_key(const ScriptVar& object, const ScriptVar& key) {
    const JSAtom name = JS_ValueToAtom(context_, key.value());
    if (name == JS_ATOM_NULL) return checked(adopt(JS_EXCEPTION));
    ScriptVar value = get(object, name);
    JS_FreeAtom(context_, name);
    return value;
}

uint32_t CPRuntime::length(const ScriptVar& array) {
    return array.isArray() ? static_cast<uint32_t>(get(array, CPName::Length).toInt32()) : 0;
}

ScriptVar CPRuntime::get_public(CPName name) {
    return get(get(ScriptVar::globalObject(context_), CPName::Rirerir), name);
}

const ScriptVar& CPRuntime::vnode_model(bool has_ref, bool has_key) {
    ScriptVar& model = vnode_models_[(has_ref ? 2 : 0) + (has_key ? 1 : 0)];
    if (model.isObject()) return model;
    model = new_object();
    const auto define = [&](CPName name) {
        JS_DefinePropertyValue(context_, model.value(), atom(name), JS_UNDEFINED, JS_PROP_C_W_E);
    };
    define(CPName::Type);
    if (has_ref) define(CPName::Ref);
    define(CPName::Props);
    if (has_key) define(CPName::Key);
    return model;
}

void CPRuntime::keep_shape(const ScriptVar& object) {
    const void* shape = JS_GetObjectShape(object.value());
    if (!shape || !JS_IsPlainObject(object.value())) return;
    for (const ShapeKeeper& keeper : shape_keepers_) {
        if (keeper.shape == shape) return;
    }
    // An object literal passes through the shapes of each of its first properties.
    ShapeKeeper& keeper = shape_keepers_[next_shape_keeper_++ % shape_keepers_.size()];
    keeper.shape = shape;
    int count = 0;
    for (ScriptVar& step : keeper.steps)
        step = checked(adopt(JS_NewObjectLike(context_, object.value(), ++count)));
}

void CPRuntime::put(const ScriptVar& object, JSAtom name, JSValue value) {
    if (!object.isObject()) return script::free_value(context_, value);
    if (JS_SetProperty(context_, object.value(), name, value) < 0) keep_pending_exception();
}

void CPRuntime::set_item(const ScriptVar& array, uint32_t index, const ScriptVar& value) {
    if (array.isObject() &&
        !script::set_property_index(context_, array.value(), index, value.to_script(context_))) {
        keep_pending_exception();
    }
}

}  // namespace orvane
