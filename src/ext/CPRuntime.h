// The renderer's state for one page, and the way all renderer code talks to script.
//
// No exception stays pending in the context while the renderer works, or the next native function that script
// calls would fail with it. Errors are kept aside instead, until the native call returns (native_call.h).
#pragma once

#include <array>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/script/ScriptState.h"
#include "ext/CPComponent.h"
#include "ext/diff_entries.h"
#include "quickjs_ext.h"

namespace orvane {

enum class CPName : uint8_t {
#define CP_NAME(name, text) name,
#include "ext/property_names.inc"
#undef CP_NAME
    Count
};

// Which hook call comes next.
struct CPHookCursor {
    PoolWeakPtr<CPComponent> currentComponent;
    // The same as the current one when that renders again before its vnode has closed.
    PoolWeakPtr<CPComponent> previousComponent;
    uint32_t currentIndex = 0;
};

// The script state owns it and destroys it after the engine, whose finalisers recycle into the pools.
class CPRuntime : public TrackedAllocation {
public:
    explicit CPRuntime(script::ScriptState& state);
    // Prints how many objects were never recycled.
    ~CPRuntime();

    script::ScriptState& script_state() const { return state_; }
    JSContext* context() const { return context_; }
    JSRuntime* engine() const { return engine_; }

    template <class T>
    T* take() {
        return std::get<Pool<T>>(pools_).take();
    }
    template <class T>
    void recycle(T* object) {
        std::get<Pool<T>>(pools_).recycle(object);
    }

    // Runs `work` in the next tick, unless the page is gone by then, and reports the errors it kept aside.
    void run_at_end_of_frame(void (*work)(CPRuntime&));

    // ---- Errors ----

    void keep_error(ScriptVar error) { errors_.push_back(std::move(error)); }
    void fail(std::string_view message) { keep_error(adopt(script::new_error(context_, message))); }
    // Takes the exception out of the context.
    ScriptVar take_exception() { return adopt(script::get_exception(context_)); }
    // Does nothing when none is pending.
    void keep_pending_exception();
    // Passes a result on; for the exception marker it keeps the error and gives undefined.
    ScriptVar checked(ScriptVar result);

    size_t error_count() const { return errors_.size(); }
    // Both settle the errors kept since there were `count`. Only the last can be thrown; the rest are
    // reported.
    void report_errors_since(size_t count);
    JSValue throw_errors_since(size_t count);

    // ---- Values. What fails here is kept aside and reads as undefined. ----

    JSAtom atom(CPName name) const { return atoms_[static_cast<size_t>(name)]; }
    // The attribute that a prop of this name stands for.
    Atom attribute_name(JSAtom prop);

    ScriptVar adopt(JSValue value) const { return ScriptVar::adopt(context_, value); }
    ScriptVar null() const { return ScriptVar::null(context_); }
    ScriptVar new_object() const { return ScriptVar::newObject(context_); }
    template <class... Values>
    ScriptVar new_array(const Values&... values) const {
        return ScriptVar::from(
            context_, std::array<JSValue, sizeof...(Values)>{script::to_script(context_, values)...});
    }
    std::string text_of(const ScriptVar& value);

    // Also true for an inherited property.
    bool has(const ScriptVar& object, JSAtom name);
    bool has(const ScriptVar& object, CPName name) { return has(object, atom(name)); }
    ScriptVar get(const ScriptVar& object, JSAtom name);
    ScriptVar get(const ScriptVar& object, CPName name) { return get(object, atom(name)); }
    ScriptVar get_by_key(const ScriptVar& object, const ScriptVar& key);
    ScriptVar item(const ScriptVar& array, uint32_t index) { return checked(array.getIndex(index)); }
    // 0 for a value that is no array.
    uint32_t length(const ScriptVar& array);
    // A member of the global "rirerir", which pages may replace.
    ScriptVar get_public(CPName name);
    // An object whose own properties are those that a vnode shows to script: "type", "ref" when it has one,
    // "props", and "key" when it has one. Vnodes take its shape in one step.
    const ScriptVar& vnode_model(bool has_ref, bool has_key);

    // Keeps the shape that a plain object has now alive, for a few shapes at a time. Props objects that get
    // "children" change shape, and script's next object literal of the same form would otherwise make the
    // old shape again.
    void keep_shape(const ScriptVar& object);

    // All three ignore a target that is no object.
    void put(const ScriptVar& object, JSAtom name, JSValue value);
    template <class T>
    void set(const ScriptVar& object, CPName name, const T& value) {
        put(object, atom(name), script::to_script(context_, value));
    }
    void set_item(const ScriptVar& array, uint32_t index, const ScriptVar& value);

    // Calls visit(name, value) for each own enumerable property of an object. When all of them are a few
    // plain values, as in most props, they are read at the start, without a list of names.
    template <class Visit>
    void for_each_property(const ScriptVar& object, Visit visit) {
        if (!object.isObject()) return;
        constexpr int kFew = 8;
        std::array<JSAtom, kFew> names;
        std::array<JSValue, kFew> values;
        const int count =
            JS_GetOwnDataProperties(context_, object.value(), names.data(), values.data(), kFew);
        if (count >= 0) {
            // Each value is held from the start, and only given a variable when its turn comes.
            for (int index = 0; index < count; ++index) {
                const ScriptVar value = adopt(values[index]);
                visit(names[index], value);
            }
            for (int index = 0; index < count; ++index) JS_FreeAtom(context_, names[index]);
            return;
        }
        for (script::PropertyEnum property(context_, object.value()); property.next();) {
            visit(property.atom(), ScriptVar::retain(context_, property.value()));
        }
        keep_pending_exception();
    }

    // A throw gives the exception marker and stays pending: the caller takes it at once, to route or keep it.
    // ScriptVar::call() is for the calls whose errors are only reported.
    template <class... Arguments>
    ScriptVar invoke(ScriptVar function, JSValueConst self, const Arguments&... arguments) {
        function.setReportErrors(false);
        return function.call(self, arguments...);
    }

    // ---- Rendering ----

    uint32_t contextCounter = 0;
    CPHookCursor hookCursor;
    // Instances whose effects wait for the end of the frame.
    std::vector<ScriptVar> afterPaintQueue;

    std::vector<ScriptVar> renderQueue;
    uint32_t rerenderCount = 0;
    ScriptVar prevDebounce;
    uint32_t runningDiffs = 0;
    // A debounce function asked for the queue in the middle of a diff.
    bool queueIsDue = false;
    // The roots of the trees that a diff is working on. Script that renders into one of their containers
    // meanwhile is served, in order, once the diff has been committed.
    std::vector<const CPVNode*> busyRoots;
    std::vector<std::pair<WeakPtr<H5ElementTag>, ScriptVar>> laterRenders;

    // The queued re-renders so far, and the clock ticks they took.
    uint32_t renderCount = 0;
    int64_t renderTicks = 0;

private:
    JSAtom keep_atom(JSAtom name);

    script::ScriptState& state_;
    JSContext* const context_;
    JSRuntime* const engine_;
    std::array<JSAtom, static_cast<size_t>(CPName::Count)> atoms_;
    std::unordered_map<JSAtom, Atom> attribute_names_;
    // The strings of all those atoms, which keep them interned until the context closes.
    std::vector<ScriptVar> atom_strings_;
    std::array<ScriptVar, 4> vnode_models_;
    struct ShapeKeeper {
        const void* shape = nullptr;
        std::array<ScriptVar, 4> steps;
    };
    std::array<ShapeKeeper, 8> shape_keepers_;
    size_t next_shape_keeper_ = 0;
    std::vector<ScriptVar> errors_;
    std::tuple<Pool<CPVNode>, Pool<CPComponent>, Pool<DiffNode>, Pool<DiffItemNode>, Pool<DiffChildrenNode>,
               Pool<DiffElementNode>>
        pools_;
};

CPRuntime& cpGetRuntime(JSContext* ctx);

}  // namespace orvane
