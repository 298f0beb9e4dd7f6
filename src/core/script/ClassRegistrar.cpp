#include "core/script/ClassRegistrar.h"

#include "common/public/string_util.h"
#include "core/script/ContextRecord.h"

namespace orvane::script {
namespace {

constexpr int kConstructorLength = 2;
constexpr size_t kMaxObjectTextLength = 127;

// The two members that every class has, unless it replaces them.
class StandardMembers : ClassBuilderBase {
public:
    static void add_to(ClassRecord& record) {
        StandardMembers members(record);
        members.add_method("toString", nullptr, {object_to_string, Rethrow::Anything}, 0, 0);
        members.add_static_method("toString", {class_to_string}, 0, static_cast<int>(record.info->index()));
    }

private:
    using ClassBuilderBase::ClassBuilderBase;

    static int object_to_string(CallStack& frame) {
        JSContext* ctx = frame.context();
        const auto name = ScriptVar::adopt(ctx, get_property(ctx, frame.this_value(), kNameProperty));
        const std::string text = "[" + name.toString() + " object]";
        return frame.set_result(std::string_view(text).substr(0, kMaxObjectTextLength));
    }

    static int class_to_string(CallStack& frame) {
        const ClassRecord& record = ClassRegistrar::registry()[frame.magic()];
        return frame.set_result(string_format("[%s class]", record.info->name()));
    }
};

JSValue constructor_on_first_use(JSContext* realm, void* opaque);

const ClassRecord& described_record(const ClassInfo& info) {
    ClassRecord& record = ClassRegistrar::registry()[info.index()];
    if (!std::exchange(record.described, true)) {
        record.lazy_constructor = {.make = constructor_on_first_use, .opaque = const_cast<ClassInfo*>(&info)};
        StandardMembers::add_to(record);
        record.describe(record);
    }
    return record;
}

void install_members(const ScriptVar& object, const std::vector<JSCFunctionListEntry>& members) {
    JS_SetPropertyFunctionList(object.context(), object.value(), members.data(),
                               static_cast<int>(members.size()));
}

ScriptVar new_constructor(JSContext* ctx, const ClassRecord& record, const ScriptVar& prototype) {
    auto constructor = ScriptVar::adopt(
        ctx, JS_NewCFunctionMagic(ctx, construct_class, record.info->name(), kConstructorLength,
                                  JS_CFUNC_constructor_magic, record.constructor));
    install_members(constructor, record.static_members);
    JS_SetConstructor(ctx, constructor.value(), prototype.value());
    return constructor;
}

// Defines the class unless that has been done, and gives its prototype. Its constructor goes on the global
// object apart, in declare_global(), so that defining a class never changes the global object's properties.
const ScriptVar& register_class(JSContext* ctx, const ClassInfo& info) {
    ContextRecord::DefinedClass& defined = record_of(ctx).classes[info.index()];
    if (defined.prototype.isObject()) return defined.prototype;

    const ClassRecord& record = described_record(info);
    defined.name = ScriptVar::newString(ctx, info.name());
    defined.prototype = ScriptVar::adopt(
        ctx, info.parent() ? JS_NewObjectProto(ctx, register_class(ctx, *info.parent()).value())
                           : new_object(ctx));

    if (!record.is_global_class) {
        install_members(defined.prototype, record.prototype_members);
        defined.constructor = new_constructor(ctx, record, defined.prototype);
        defined.prototype.setProperty(kNameProperty, string_format("%s proto", info.name()));
    }
    return defined.prototype;
}

JSValue constructor_on_first_use(JSContext* realm, void* opaque) {
    const auto& info = *static_cast<const ClassInfo*>(opaque);
    register_class(realm, info);
    return record_of(realm).classes[info.index()].constructor.to_script(realm);
}

// Puts the class's constructor on the global object under `name`; it is made when the name is first read.
void declare_constructor(JSContext* ctx, const char* name, const ClassInfo& info) {
    const ClassRecord& record = described_record(info);
    const JSAtom atom = JS_NewAtom(ctx, name);
    const JSValue global = get_global_object(ctx);
    const int defined = JS_DefineLazyProperty(ctx, global, atom, &record.lazy_constructor, JS_PROP_C_W_E);
    if (defined != 1) {
        // A global of that name is there already: the class's constructor takes its place at once.
        if (defined < 0) JS_FreeValue(ctx, JS_GetException(ctx));
        register_class(ctx, info);
        set_property(ctx, global, name, record_of(ctx).classes[info.index()].constructor.to_script(ctx));
    }
    free_value(ctx, global);
    JS_FreeAtom(ctx, atom);
}

// Puts the class's constructor on the global object, after its parent's. A page meets most classes never:
// the class is defined when its name is first read from the global object, or when the engine first needs
// its prototype for a wrapper.
void declare_global(JSContext* ctx, const ClassInfo& info, std::vector<bool>& declared) {
    if (declared[info.index()]) return;
    declared[info.index()] = true;
    if (info.parent()) declare_global(ctx, *info.parent(), declared);

    const ClassRecord& record = described_record(info);
    if (!record.is_global_class)
        declare_constructor(ctx, record.global_name ? record.global_name : info.name(), info);
}

}  // namespace

ClassInfo::ClassInfo(const char* name, const ClassInfo* parent, Describe describe)
    : name_(name), parent_(parent), index_(static_cast<uint32_t>(ClassRegistrar::registry().size())) {
    ClassRegistrar::registry().push_back({.info = this, .describe = describe});
}

bool ClassInfo::derives_from(const ClassInfo& base) const {
    const ClassInfo* ancestor = this;
    while (ancestor && ancestor != &base) ancestor = ancestor->parent_;
    return ancestor != nullptr;
}

std::deque<ClassRecord>& ClassRegistrar::registry() {
    static std::deque<ClassRecord> records;
    return records;
}

void ClassRegistrar::register_all(JSContext* ctx) {
    record_of(ctx).classes.resize(registry().size());
    std::vector<bool> declared(registry().size());
    for (const ClassRecord& record : registry()) declare_global(ctx, *record.info, declared);
}

void ClassRegistrar::declare_name(JSContext* ctx, const char* name, const ClassInfo& info) {
    declare_constructor(ctx, name, info);
}

const ScriptVar& ClassRegistrar::prototype_of(JSContext* ctx, const ClassInfo& info) {
    return register_class(ctx, info);
}

void ClassRegistrar::install_on_global(const ScriptVar& global, const ClassInfo& info) {
    JSContext* ctx = global.context();
    install_members(global, described_record(info).prototype_members);
    set_prototype(ctx, global.value(), register_class(ctx, info).value());
}

void ClassRegistrar::unregister_all(JSContext* ctx) {
    for (const ClassRecord& record : registry()) {
        if (record.context_teardown) record.context_teardown(ctx);
    }
}

}  // namespace orvane::script
