// The registry of script classes and their definition in a context. Private to this folder.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/script/ClassBuilder.h"
#include "quickjs_ext.h"

namespace orvane::script {

// A class as its bind_members() described it: once per process, when the first context needs it.
struct ClassRecord {
    const ClassInfo* info;
    ClassInfo::Describe describe;
    bool described = false;

    std::vector<JSCFunctionListEntry> prototype_members;
    std::vector<JSCFunctionListEntry> static_members;
    // The member that `new` runs; negative when script may not construct the class.
    int constructor = -1;
    const char* global_name = nullptr;
    bool is_global_class = false;
    void (*context_teardown)(JSContext*) = nullptr;
    // What makes the constructor on the global object of each context when first read.
    JSLazyValue lazy_constructor{};
};

class ClassRegistrar {
public:
    // By ClassInfo::index(). Filled by static initialisers, and fixed from then on.
    static std::deque<ClassRecord>& registry();

    // Puts every class's constructor on the global object of a new context, each after its parent; a class
    // is defined when first named or needed.
    static void register_all(JSContext* ctx);
    // Puts the class's constructor on the global object under `name`, made when first read.
    static void declare_name(JSContext* ctx, const char* name, const ClassInfo& info);
    // The class's prototype in the context, defining the class (and its parents) if that has not been done.
    static const ScriptVar& prototype_of(JSContext* ctx, const ClassInfo& info);
    // Gives the global object the members and the prototype of a global class.
    static void install_on_global(const ScriptVar& global, const ClassInfo& info);
    // Runs the teardown hooks, while the context is still alive.
    static void unregister_all(JSContext* ctx);
};

// The engine's entry point for `new`; its magic is ClassRecord::constructor.
JSValue construct_class(JSContext* ctx, JSValueConst new_target, int count, JSValueConst* arguments,
                        int member);

}  // namespace orvane::script
