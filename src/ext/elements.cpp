#include "ext/elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "quickjs_ext.h"

namespace orvane {
namespace {

// Space for the children of an array is made up to this many at once.
constexpr uint32_t kFewChildren = 1 << 16;

// Whether items that a getter appends during the walk are visited too.
enum class ArrayLength : bool { ReadOnce, Live };

// Calls `visit` with everything in `value` that is no array, in order, and first `expect` with the length of
// an outermost array. Fails like cpNormalizeChild.
template <class Visit, class Expect = void (*)(uint32_t)>
bool flatten_children(
    CPRuntime& runtime, const ScriptVar& value, ArrayLength mode, Visit visit,
    Expect expect = [](uint32_t) {}) {
    if (!value.isArray()) {
        visit(value);
        return true;
    }

    struct Level {
        ScriptVar array;
        uint32_t length;
        uint32_t next = 0;
    };
    std::vector<Level> levels{{value, runtime.length(value)}};
    expect(levels.back().length);
    while (!levels.empty()) {
        Level& level = levels.back();
        if (mode == ArrayLength::Live) level.length = runtime.length(level.array);
        if (level.next >= level.length) {
            levels.pop_back();
            continue;
        }
        const ScriptVar item = runtime.item(level.array, level.next++);
        if (!item.isArray()) {
            visit(item);
        } else if (std::ranges::none_of(levels, [&](const Level& outer) { return outer.array == item; })) {
            levels.push_back({item, runtime.length(item)});
        } else {
            script::throw_type_error(runtime.context(), "an array of children contains itself");
            return false;
        }
    }
    return true;
}

bool is_textual(const ScriptVar& value) {
    return value.isString() || value.isNumber() || value.isBigInt();
}

// Numbers count as 32-bit integers.
std::string key_text(const ScriptVar& value) {
    if (value.isNumber()) return std::to_string(value.toInt32());
    if (const char* ascii = JS_GetStringAsciiData(value.context(), value.value()))
        return std::string(ascii, static_cast<size_t>(JS_GetStringByteLength(value.value())));
    return value.toString();
}

// Null for the values that cannot be shown.
VNodeRef child_for_value(CPRuntime& runtime, const ScriptVar& value) {
    if (value.isObject()) return CPVNode::from_script(value.value());
    if (!value.isValid() || value.isBool()) return CPVNode::create_leaf(runtime, value);
    if (!is_textual(value)) return {};

    VNodeRef text = CPVNode::create_leaf(runtime, ScriptVar(CPVNode::kTextType));
    text->text = value.isNumber() && std::isnan(value.toDouble()) ? "NaN" : key_text(value);
    return text;
}

void add_children(CPRuntime& runtime, CPVNode& node, const ScriptVar& value) {
    if (!cpNormalizeChild(runtime, node.children, value)) runtime.keep_pending_exception();
}

// The props' "key" as it was read, for as long as no script has run: the props hold it meanwhile.
struct SeenKey {
    JSValueConst value = JS_UNDEFINED;
    bool current = false;
};

// True when the props gave the node a key. Fills in `seen` unless the getters of an array of children may
// have run script.
bool cpReadSpecialProps(CPRuntime& runtime, CPVNode& node, const ScriptVar& props, SeenKey* seen = nullptr) {
    // Most props are plain objects: then all four are read in one step, which runs no script.
    const JSAtom names[] = {runtime.atom(CPName::Key), runtime.atom(CPName::Ref),
                            runtime.atom(CPName::Children), runtime.atom(CPName::OptimizeDiffProps)};
    JSValue values[std::size(names)];
    const int found = JS_GetChainDataProperties(runtime.context(), props.value(), names,
                                                static_cast<int>(std::size(names)), values);
    if (found < 0) {
        const ScriptVar key = runtime.get(props, CPName::Key);
        if (is_textual(key)) node.key = key_text(key);
        if (runtime.has(props, CPName::Ref)) node.ref = runtime.get(props, CPName::Ref);
        if (runtime.has(props, CPName::Children))
            add_children(runtime, node, runtime.get(props, CPName::Children));
        node.optimizeDiffProps = runtime.get(props, CPName::OptimizeDiffProps).toBool();
        return is_textual(key);
    }

    const ScriptVar key = runtime.adopt(values[0]);
    if (is_textual(key)) node.key = key_text(key);
    if (found & 2) node.ref = runtime.adopt(values[1]);
    node.optimizeDiffProps = script::value_to_bool(runtime.context(), values[3]);
    script::free_value(runtime.context(), values[3]);
    if (seen) *seen = {key.value(), true};
    if (found & 4) {
        const ScriptVar children = runtime.adopt(values[2]);
        add_children(runtime, node, children);
        // The getters of an array of children may have changed the flag, and the key.
        if (children.isArray()) {
            node.optimizeDiffProps = runtime.get(props, CPName::OptimizeDiffProps).toBool();
            if (seen) seen->current = false;
        }
    }
    return is_textual(key);
}

constexpr int kFirstChildArgument = 2;

// Children given as arguments replace those of the props. False when script may have run meanwhile, in the
// getters of an array.
bool take_child_arguments(CPRuntime& runtime, CPVNode& node, const CPCall& call) {
    if (call.count() <= kFirstChildArgument) return true;
    node.children.clear();
    JSContext* ctx = runtime.context();
    const int count = call.count() - kFirstChildArgument;
    bool ran_no_script = true;
    for (int index = 0; index < count; ++index) {
        ran_no_script = ran_no_script && !script::is_array(ctx, call.arg(kFirstChildArgument + index));
        add_children(runtime, node, call.get_arg(kFirstChildArgument + index));
    }
    runtime.keep_shape(node.props);
    if (count == 1) {
        runtime.put(node.props, runtime.atom(CPName::Children), call.get_arg(kFirstChildArgument).take());
        return ran_no_script;
    }
    // The array takes references of its own, from the stack unless there are many.
    constexpr int kFew = 8;
    std::array<JSValue, kFew> few;
    std::vector<JSValue> many(count > kFew ? static_cast<size_t>(count) : 0);
    JSValue* mirror = count > kFew ? many.data() : few.data();
    for (int index = 0; index < count; ++index) {
        mirror[index] = script::dup_value(ctx, call.arg(kFirstChildArgument + index));
    }
    const ScriptVar array = runtime.checked(runtime.adopt(JS_NewArrayFrom(ctx, count, mirror)));
    runtime.set(node.props, CPName::Children, array);
    return ran_no_script;
}

// Shows a node from CPVNode::begin() to script. Its ref, and with `hide_key` its key, move from the props to
// the script object.
ScriptVar cpWrapVNode(CPRuntime& runtime, CPVNode& node, bool hide_key, const SeenKey& seen = {}) {
    const ScriptVar read = seen.current ? ScriptVar() : runtime.get(node.props, CPName::Key);
    const JSValueConst key = seen.current ? seen.value : read.value();
    const bool has_key = !script::is_null_or_undefined(key);
    JSContext* ctx = runtime.context();
    // In the order of CPRuntime::vnode_model.
    JSValue values[4];
    size_t count = 0;
    values[count++] = node.type.to_script(ctx);
    if (node.ref.isValid()) values[count++] = node.ref.to_script(ctx);
    values[count++] = node.props.to_script(ctx);
    if (has_key) values[count++] = script::dup_value(ctx, key);
    ScriptVar object = node.show(runtime.vnode_model(node.ref.isValid(), has_key), values);

    if (node.ref.isValid()) runtime.set(node.props, CPName::Ref, JS_UNDEFINED);
    if (has_key && hide_key) runtime.set(node.props, CPName::Key, JS_UNDEFINED);
    return object;
}

}  // namespace

bool cpNormalizeChild(CPRuntime& runtime, VNodeList& list, const ScriptVar& value) {
    return flatten_children(
        runtime, value, ArrayLength::ReadOnce,
        [&](const ScriptVar& item) {
            if (VNodeRef child = child_for_value(runtime, item)) list.push_back(std::move(child));
        },
        // Most arrays of children are flat; a sparse one may be long and hold little.
        [&](uint32_t length) { list.reserve(list.size() + std::min<uint32_t>(length, kFewChildren)); });
}

// The caller's props object is used, not copied.
ScriptVar cpCreateElement(CPRuntime& runtime, const CPCall& call) {
    CPVNode* const node = CPVNode::begin(runtime, call.get_arg(0));
    const bool has_props = script::is_object(call.arg(1));
    node->props = has_props ? call.get_arg(1) : runtime.new_object();
    // Props are not read again for their key while no script can have changed them.
    SeenKey seen;
    const bool took_key = has_props && cpReadSpecialProps(runtime, *node, node->props, &seen);
    if (!take_child_arguments(runtime, *node, call)) seen.current = false;
    return cpWrapVNode(runtime, *node, took_key, seen);
}

ScriptVar cpMakeElement(CPRuntime& runtime, const ScriptVar& type, const ScriptVar& props) {
    JSValue arguments[] = {type.value(), props.value()};
    return cpCreateElement(runtime, CPCall(runtime.context(), JS_UNDEFINED, 2, arguments, nullptr));
}

ScriptVar cpCloneElement(CPRuntime& runtime, const CPCall& call) {
    const CPVNode* source = CPVNode::from_script(call.arg(0));
    if (!source) {
        std::fputs("cpCloneElement=>param is not a vnode\n", stdout);
        return {};
    }

    CPVNode* const clone = source->begin_copy();
    clone->renew_serial();
    clone->props = cpShallowCopy(runtime, source->props);
    if (const ScriptVar key = runtime.get(call.get_arg(0), CPName::Key); key.isValid()) {
        runtime.set(clone->props, CPName::Key, key);
    }

    const ScriptVar changes = call.get_arg(1);
    if (changes.isObject()) {
        cpAssign(runtime, clone->props, changes);
        cpReadSpecialProps(runtime, *clone, changes);
    }
    if (!runtime.has(changes, CPName::Children)) clone->children = source->children;
    take_child_arguments(runtime, *clone, call);
    return cpWrapVNode(runtime, *clone, true);
}

ScriptVar cpToChildArray(CPRuntime& runtime, const CPCall& call) {
    std::vector<ScriptVar> items;
    const bool complete =
        flatten_children(runtime, call.get_arg(0), ArrayLength::Live, [&](const ScriptVar& item) {
            if (item.isValid() && !item.isBool()) items.push_back(item);
        });
    return complete ? ScriptVar::from(runtime.context(), items) : ScriptVar();
}

ScriptVar cpFragment(CPRuntime& runtime, const CPCall& call) {
    return runtime.get(call.get_arg(0), CPName::Children);
}

void cpAssign(CPRuntime& runtime, const ScriptVar& target, const ScriptVar& source) {
    if (!source.isObject()) std::fputs("cpAssign=>exception: get keys failed from object\n", stdout);
    runtime.for_each_property(source,
                              [&](JSAtom name, ScriptVar value) { runtime.put(target, name, value.take()); });
}

ScriptVar cpShallowCopy(CPRuntime& runtime, const ScriptVar& source) {
    ScriptVar copy = runtime.new_object();
    cpAssign(runtime, copy, source);
    return copy;
}

}  // namespace orvane
