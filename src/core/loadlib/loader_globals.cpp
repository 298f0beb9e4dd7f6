/*
 * Defines the global script functions that load and unload extension libraries and edit the
 * library search path. The functions check their arguments, throw a script error on a mismatch,
 * and pass the work on to OvLibLoader and its LibPath. The path belongs to the loader instance and
 * not to a context, so a change made through one context's globals is seen by the others.
 */
#include "core/loadlib/loader_globals.h"

#include "core/loadlib/OvLibLoader.h"
#include "core/loadlib/lib_interface.h"
#include "core/script/ContextRecord.h"
#include "core/script/native_function.h"

namespace orvane::loadlib {
namespace {

using script::CallStack;

int load_library(CallStack& frame) {
    JSContext* ctx = frame.context();
    if (frame.count() < 1 || frame.count() > 2) {
        script::throw_error(ctx, "expect param number 1 or 2 ,bug got %d", frame.count());
        return 0;
    }
    // Both arguments have to be strings, the optional second one too; the message counts them from
    // 1.
    for (int index = 0; index < frame.count(); ++index) {
        if (script::is_string(frame.arg(index))) continue;
        script::throw_error(ctx, "expect param %d type string ", index + 1);
        return 0;
    }
    return frame.set_result(
        OvLibLoader::getInstance().ImportLibModule(ctx, frame.get_string_arg(0), frame.get_arg_if_string(1)));
}

// Throws unless the call has one argument, a string.
bool check_one_string(const CallStack& frame) {
    if (frame.count() != 1) {
        script::throw_error(frame.context(), "expect param number 1 ,bug got %d", frame.count());
        return false;
    }
    if (script::is_string(frame.arg(0))) return true;
    script::throw_error(frame.context(), "expect param type string ");
    return false;
}

int unload_library(CallStack& frame) {
    if (!check_one_string(frame)) return 0;
    const std::string name = OvLibLoader::GetLibModuleName(frame.get_string_arg(0));
    // The key depends on the context as well as on the name, so the same library name can stand
    // for different modules in different contexts.
    const std::string key = OvLibLoader::GetLibModuleKey(name, frame.context());
    return frame.set_result(
        OvLibLoader::getInstance().UnloadLibModule(frame.context(), key, /*teardown=*/false));
}

LibPath& search_path() {
    return OvLibLoader::getInstance().lib_path();
}

int get_search_path(CallStack& frame) {
    return frame.set_result(search_path().GetLibPath());
}

// The member function is a template argument, so adding and inserting share this body yet become
// two separate plain functions, as new_function needs. Both return the path as it stands after the
// change.
template <auto Add>
int add_to_search_path(CallStack& frame) {
    if (!check_one_string(frame)) return 0;
    (search_path().*Add)(script::log_source(frame.context()), frame.get_string_arg(0));
    return get_search_path(frame);
}

int delete_from_search_path(CallStack& frame) {
    if (!check_one_string(frame)) return 0;
    search_path().DeleteLibPath(frame.get_string_arg(0));
    return get_search_path(frame);
}

// Takes no frame: arguments are not checked, and unlike the other path functions it does not
// return the resulting path.
void clear_search_path() {
    search_path().ClearLibPath();
}

}  // namespace

void define_loader_globals(JSContext* ctx) {
    using script::new_function;
    const script::ScriptVar global = script::ScriptVar::globalObject(ctx);
    global.setProperty("loadlib", new_function<load_library>(ctx));
    global.setProperty("unloadlib", new_function<unload_library>(ctx));
    global.setProperty("libpath", new_function<get_search_path>(ctx));
    global.setProperty("addlibpath", new_function<add_to_search_path<&LibPath::AddLibPath>>(ctx));
    global.setProperty("insertlibpath", new_function<add_to_search_path<&LibPath::InsertLibPath>>(ctx));
    global.setProperty("deletelibpath", new_function<delete_from_search_path>(ctx));
    global.setProperty("clearlibpath", new_function<clear_search_path>(ctx));
    // A plain string property, read without a call.
    global.setProperty("loadlib_version", std::string_view(OV_LIB_VERSION));
}

}  // namespace orvane::loadlib
