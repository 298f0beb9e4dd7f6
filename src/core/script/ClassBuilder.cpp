// Every member of every class is a row of one table, and the engine's "magic" number is the row. So three
// entry points serve all classes, and a member's own code is only its conversions.
#include "core/script/ClassBuilder.h"

#include <memory>

#include "core/script/ClassRegistrar.h"
#include "core/script/EventTarget.h"

namespace orvane::script {
namespace {

using BoundFunction = ClassBuilderBase::Function;

struct Member {
    std::string name;
    const ClassRecord* owner;
    const ClassInfo* receiver;
    BoundFunction function;  // The method, or the getter.
    BoundFunction setter;
    int magic;
};

// The engine keeps pointers to the names, so the rows never move.
constinit std::vector<std::unique_ptr<const Member>> member_table;

int16_t add_member(Member member) {
    member_table.push_back(std::make_unique<const Member>(std::move(member)));
    return static_cast<int16_t>(member_table.size() - 1);
}

JSCFunctionListEntry new_entry(Member member, uint8_t kind, uint8_t flags) {
    const int16_t row = add_member(std::move(member));
    return {.name = member_table[row]->name.c_str(), .prop_flags = flags, .def_type = kind, .magic = row};
}

// A name that is listed twice keeps its last definition; the engine would abort on the repeat.
void add_entry(std::vector<JSCFunctionListEntry>& entries, const JSCFunctionListEntry& entry) {
    std::erase_if(entries, [&](const auto& listed) { return std::string_view(listed.name) == entry.name; });
    entries.push_back(entry);
}

ScriptBinding* find_receiver(JSContext* ctx, JSValueConst this_value, const Member& member) {
    if (member.owner->is_global_class && !is_null(this_value)) {
        const JSValue global = get_global_object(ctx);
        ScriptBinding* object = find_native(global, member.receiver);
        free_value(ctx, global);
        if (object) return object;
    }
    return get_native(ctx, this_value, *member.receiver);
}

JSValue call_member(const Member& member, BoundFunction function, JSContext* ctx, JSValueConst this_value,
                    int count, JSValueConst* arguments) {
    // The wrapper may be weak, and the call may drop the object's last owner.
    const ObjectPtr<ScriptBinding> receiver =
        member.receiver ? find_receiver(ctx, this_value, member) : nullptr;
    if (member.receiver && !receiver) return JS_EXCEPTION;

    CallStack frame(ctx, this_value, count, arguments, member.magic);
    frame.set_member(receiver.get(), member.name.c_str());
    return frame.run(function.native, function.rethrow);
}

JSValue call_method(JSContext* ctx, JSValueConst this_value, int count, JSValueConst* arguments, int row) {
    const Member& member = *member_table[row];
    return call_member(member, member.function, ctx, this_value, count, arguments);
}

JSValue call_getter(JSContext* ctx, JSValueConst this_value, int row) {
    return call_method(ctx, this_value, 0, nullptr, row);
}

JSValue call_setter(JSContext* ctx, JSValueConst this_value, JSValueConst value, int row) {
    const Member& member = *member_table[row];
    return call_member(member, member.setter, ctx, this_value, 1, &value);
}

JSCFunctionListEntry method_entry(Member member, int length) {
    JSCFunctionListEntry entry =
        new_entry(std::move(member), JS_DEF_CFUNC, JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
    entry.u.func = {static_cast<uint8_t>(length), JS_CFUNC_generic_magic, {.generic_magic = call_method}};
    return entry;
}

int read_event_handler(CallStack& frame) {
    return frame.set_result(
        static_cast<EventTarget*>(frame.receiver())->get_event_handler(frame.member_name()));
}

// Stack traces name an assigned handler after its property. One compiled from an attribute does not come
// through here, and keeps the name that leads to its line in the document.
int write_event_handler(CallStack& frame) {
    set_function_source_name(frame.context(), frame.arg(0), frame.member_name());
    static_cast<EventTarget*>(frame.receiver())->set_event_handler(frame.member_name(), frame.get_arg(0));
    return 0;
}

}  // namespace

JSValue construct_class(JSContext* ctx, JSValueConst new_target, int count, JSValueConst* arguments,
                        int member) {
    if (member < 0) return throw_type_error(ctx, "The Class is not allowed for New!!");
    return call_method(ctx, new_target, count, arguments, member);
}

void ClassBuilderBase::add_method(std::string_view name, const ClassInfo* receiver, Function function,
                                  int length, int magic) {
    add_entry(record_.prototype_members,
              method_entry({std::string(name), &record_, receiver, function, {}, magic}, length));
}

void ClassBuilderBase::add_static_method(std::string_view name, Function function, int length, int magic) {
    add_entry(record_.static_members,
              method_entry({std::string(name), &record_, nullptr, function, {}, magic}, length));
}

void ClassBuilderBase::add_accessor(std::string_view name, const ClassInfo* receiver, Function get,
                                    Function set, int magic) {
    JSCFunctionListEntry entry = new_entry({std::string(name), &record_, receiver, get, set, magic},
                                           JS_DEF_CGETSET_MAGIC, JS_PROP_CONFIGURABLE);
    entry.u.getset = {{.getter_magic = get.native ? call_getter : nullptr},
                      {.setter_magic = set.native ? call_setter : nullptr}};
    add_entry(record_.prototype_members, entry);
}

void ClassBuilderBase::add_event_handler(std::string_view name, const ClassInfo* receiver) {
    add_accessor(name, receiver, {read_event_handler}, {write_event_handler}, 0);
}

void ClassBuilderBase::set_constructor(Function function) {
    record_.constructor = add_member({"constructor", &record_, nullptr, function});
}

void ClassBuilderBase::set_global_name(const char* name) {
    record_.global_name = name;
}

void ClassBuilderBase::set_global_class() {
    record_.is_global_class = true;
}

void ClassBuilderBase::set_context_teardown(void (*hook)(JSContext*)) {
    record_.context_teardown = hook;
}

}  // namespace orvane::script
