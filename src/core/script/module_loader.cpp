#include "core/script/module_loader.h"

#include <limits>

#include "common/public/activity.h"
#include "common/public/string_util.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "core/script/ScriptState.h"
#include "core/script/evaluation.h"
#include "core/script/native_function.h"
#include "quickjs_ext.h"

namespace orvane::script {
namespace {

constexpr uint32_t kNoWindowId = std::numeric_limits<uint32_t>::max();

JSModuleDef* find_module(JSContext* ctx, const char* name) {
    const JSAtom atom = JS_NewAtom(ctx, name);
    JSModuleDef* module = JS_FindLoadedModule(ctx, atom);
    JS_FreeAtom(ctx, atom);
    return module;
}

JSModuleDef* throw_cannot_load(JSContext* ctx, const char* name) {
    JS_ThrowReferenceError(ctx, "could not load module[%s]", name);
    return nullptr;
}

// A module is left unevaluated; a classic script runs here. Null with an exception pending on failure.
JSModuleDef* module_from_file(JSContext* ctx, const char* name, const DataStream& file) {
    const auto loaded =
        ScriptVar::adopt(ctx, eval_buffer(ctx, file.view(), name, EvalMode::LoadOnly, OnError::LeavePending));
    if (loaded.isException()) return nullptr;
    if (JS_VALUE_GET_TAG(loaded.value()) == JS_TAG_MODULE) {
        return static_cast<JSModuleDef*>(JS_VALUE_GET_PTR(loaded.value()));
    }
    if (!loaded.isFunction()) return throw_cannot_load(ctx, name);

    activity::note();
    if (ScriptVar::adopt(ctx, JS_Call(ctx, loaded.value(), JS_UNDEFINED, 0, nullptr)).isException())
        return nullptr;
    return JS_NewCModule(ctx, name, [](JSContext*, JSModuleDef*) { return 0; });
}

char* normalize_for_engine(JSContext* ctx, const char* base, const char* requested, void*) {
    return js_strdup(ctx, normalize_module_name(ctx, view_of(base), requested).c_str());
}

JSModuleDef* load_for_engine(JSContext* ctx, const char* name, void*) {
    const ScriptHost* host = get_script_host(ctx);
    const ObjectPtr<DataStream> file =
        host ? Container::instance().data_stream_mgr().loadSync(host->get_window_id(), Uri(name)) : nullptr;
    return file ? module_from_file(ctx, name, *file) : throw_cannot_load(ctx, name);
}

// One call of the global "import", from its job until its promise is settled.
struct PendingImport {
    ScriptVar resolve;
    ScriptVar reject;
    std::string name;

    // Settles with the module's evaluation, started unless that has happened, once it has ended: a module
    // that awaits at its top level is not ready before. A null module rejects with the pending exception.
    void settle(JSModuleDef* module) const {
        JSContext* ctx = resolve.context();
        if (module && JS_SettleWithModule(ctx, module, resolve.value(), reject.value()) == 0) return;
        reject.call(JS_UNDEFINED, get_exception(ctx));
    }

    void on_loaded(const DataStream* file) const {
        JSContext* ctx = resolve.context();
        if (!ctx) return;  // The page has closed.

        // Another import of the same name may have finished in the meantime.
        JSModuleDef* module = find_module(ctx, name.c_str());
        if (!module && file && file->size() > 0) {
            module = module_from_file(ctx, name.c_str(), *file);
        } else if (!module) {
            throw_type_error(ctx, "can't open file: %s", name.c_str());
        }
        settle(module);
    }
};

enum ImportJobArgument { kImportResolve, kImportReject, kImportBase, kImportSpecifier, kImportArgumentCount };

JSValue run_import_job(JSContext* ctx, int, JSValueConst* arguments) {
    PendingImport request{ScriptVar::retain(ctx, arguments[kImportResolve]),
                          ScriptVar::retain(ctx, arguments[kImportReject])};
    if (!is_string(arguments[kImportSpecifier])) {
        throw_type_error(ctx, "no function filename for import()");
        request.settle(nullptr);
        return JS_UNDEFINED;
    }

    const std::string base =
        is_string(arguments[kImportBase]) ? value_to_string(ctx, arguments[kImportBase]) : "";
    request.name = normalize_module_name(ctx, base, ScopedText(ctx, arguments[kImportSpecifier]));
    if (JSModuleDef* module = find_module(ctx, request.name.c_str())) {
        request.settle(module);
        return JS_UNDEFINED;
    }

    const ScriptHost* host = get_script_host(ctx);
    Container::instance().data_stream_mgr().loadAsync(
        host ? host->get_window_id() : kNoWindowId, Uri(request.name),
        [request](ObjectPtr<DataStream> file, const Uri&, int) { request.on_loaded(file.get()); });
    return JS_UNDEFINED;
}

ScriptVar caller_file_name(JSContext* ctx) {
    const JSAtom file = JS_GetScriptOrModuleName(ctx, 1);
    const JSValue name = file == JS_ATOM_NULL ? JS_NULL : JS_AtomToString(ctx, file);
    JS_FreeAtom(ctx, file);
    return ScriptVar::adopt(ctx, name);
}

JSValue start_import(CallStack& frame) {
    JSContext* ctx = frame.context();
    if (frame.count() == 0) return throw_type_error(ctx, "import() needs a module name");

    JSValue job[kImportArgumentCount];
    const JSValue promise = JS_NewPromiseCapability(ctx, &job[kImportResolve]);
    if (is_exception(promise)) return promise;
    const ScriptVar base = caller_file_name(ctx);
    job[kImportBase] = base.value();
    job[kImportSpecifier] = frame.arg(0);
    JS_EnqueueJob(ctx, run_import_job, kImportArgumentCount, job);
    free_value(ctx, job[kImportResolve]);
    free_value(ctx, job[kImportReject]);
    return promise;
}

void add_module_alias(JSContext* ctx, const std::string& alias, std::string_view target) {
    if (ScriptState* state = get_script_state(ctx)) state->module_aliases[alias] = target;
}

// The namespace of an engine module, evaluated first if no import has done that yet.
JSValue namespace_on_first_use(JSContext* realm, void* opaque) {
    JSModuleDef* module = find_module(realm, static_cast<const char*>(opaque));
    if (!module) return JS_UNDEFINED;
    if (is_exception(JS_RunCompiled(realm, JS_ModuleToValue(realm, module)))) return JS_EXCEPTION;
    return JS_GetModuleNamespace(realm, module);
}

constexpr JSLazyValue kEngineModules[] = {
    {.make = namespace_on_first_use, .opaque = const_cast<char*>("std")},
    {.make = namespace_on_first_use, .opaque = const_cast<char*>("os")},
};

}  // namespace

void declare_engine_module_globals(JSContext* ctx) {
    const JSValue global = get_global_object(ctx);
    for (const JSLazyValue& lazy : kEngineModules) {
        const JSAtom name = JS_NewAtom(ctx, static_cast<const char*>(lazy.opaque));
        if (JS_DefineLazyProperty(ctx, global, name, &lazy, JS_PROP_C_W_E) < 0)
            free_value(ctx, get_exception(ctx));
        JS_FreeAtom(ctx, name);
    }
    free_value(ctx, global);
}

void install_module_loader(JSContext* ctx) {
    JS_SetModuleLoaderFunc(JS_GetRuntime(ctx), normalize_for_engine, load_for_engine, nullptr);
    set_global_property(ctx, "import", new_function<&start_import>(ctx));
    set_global_property(ctx, "addModuleAlias", new_function<&add_module_alias>(ctx));
}

std::string normalize_module_name(JSContext* ctx, std::string_view base, std::string_view requested) {
    std::string name(requested);
    if (const ScriptState* state = get_script_state(ctx)) {
        const auto alias = state->module_aliases.find(name);
        if (alias != state->module_aliases.end()) return alias->second;
    }
    const bool is_path = (name.starts_with('.') || name.starts_with('/')) && !contains(name, "://");
    if (!is_path) return name;

    const bool has_base = !base.empty() && !base.starts_with('@');
    name = has_base ? Uri(base).resolve(requested) : Uri::fromWorkingDirectory(requested).text;
    const size_t last_segment = name.rfind('/') + 1;
    if (name.find('.', last_segment) == name.npos) name += ".js";
    return name;
}

}  // namespace orvane::script
