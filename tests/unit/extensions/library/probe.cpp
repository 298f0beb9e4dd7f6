// An extension that hands back what it is given and reports what happens to it.
#include "probe.h"

#include <orvane/script_table.h>

#include <string>
#include <thread>

#ifndef PROBE_VERSION
#define PROBE_VERSION OV_LIB_VERSION
#endif

namespace {

OvLibDispatchEvent dispatch_event;
uint32_t module_id;
OvLibDelegateCallBack call_delegate;
uint32_t delegate_magic;
JSContext* last_context;
OvLibValue result;

OvLibValue* text_result(const std::string& text) {
    LibValueSet(result, text.c_str());
    return &result;
}

// Sets the global `fromNative` through the script engine's function table.
void set_global() {
    struct Value {
        void* payload;
        int64_t tag;
    };
    void* const* table = Ov_GetQJSFunctionTable_V04();
    const auto global_object = reinterpret_cast<Value (*)(JSContext*)>(table[OV_QJS_JS_GetGlobalObject]);
    const auto new_string = reinterpret_cast<Value (*)(JSContext*, const char*)>(table[OV_QJS_JS_NewString]);
    const auto set =
        reinterpret_cast<int (*)(JSContext*, Value, const char*, Value)>(table[OV_QJS_JS_SetPropertyStr]);
    const auto release = reinterpret_cast<void (*)(JSContext*, Value)>(table[OV_QJS_JS_FreeValue]);
    const Value global = global_object(last_context);
    set(last_context, global, "fromNative", new_string(last_context, "hello"));
    release(last_context, global);
}

OvLibValue* call(const char* function_name, OvLibParams* args) {
    const std::string name = function_name;
    if (name.starts_with("echo")) return &args->p_values[0];
    if (name == "types") {
        const auto& rest = *static_cast<OvLibParams*>(args->p_values[1].p_data);
        std::string codes;
        for (int index = 0; index < rest.n_count; ++index)
            codes += std::to_string(rest.p_values[index].un_type) + " ";
        return text_result(codes);
    }
    if (name == "make") {
        LibValueCopy(result, {LIB_TYPE_CUSTOM, new int(LibValueGet<int32_t>(args->p_values[0]))});
        return &result;
    }
    if (name == "peek") {
        const int* number = static_cast<int*>(args->p_values[0].p_data);
        return text_result(number ? std::to_string(*number) : "null");
    }
    if (name == "ask") return call_delegate(delegate_magic, args);
    if (name == "raise") dispatch_event(module_id, "ping", args);
    if (name == "fromThread") {
        std::thread([args] {
            dispatch_event(module_id, "ping", args);
            if (call_delegate(delegate_magic, args)) probe_note("a result on another thread");
        }).join();
    }
    if (name == "setGlobal") set_global();
    return nullptr;
}

constexpr int32_t kTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr int32_t kNumberAndRest[] = {LIB_TYPE_INT32, LIB_TYPE_ARRAY};

OvLibFunDesc functions[] = {
    {"echoBool", kTypes + LIB_TYPE_BOOL, 1},
    {"echoUint8", kTypes + LIB_TYPE_UINT8, 1},
    {"echoInt8", kTypes + LIB_TYPE_INT8, 1},
    {"echoInt16", kTypes + LIB_TYPE_INT16, 1},
    {"echoInt32", kTypes + LIB_TYPE_INT32, 1},
    {"echoFloat", kTypes + LIB_TYPE_FLOAT, 1},
    {"echoInt64", kTypes + LIB_TYPE_INT64, 1},
    {"echoDouble", kTypes + LIB_TYPE_DOUBLE, 1},
    {"echoString", kTypes + LIB_TYPE_STRING, 1},
    {"echoBuffer", kTypes + LIB_TYPE_ARRAY_BUFFER, 1},
    {"echoList", kTypes + LIB_TYPE_ARRAY, 1},
    {"echoNone", kTypes + LIB_TYPE_NONE, 1},
    {"types", kNumberAndRest, 2},
    {"make", kTypes + LIB_TYPE_INT32, 1},
    {"peek", kTypes + LIB_TYPE_CUSTOM, 1},
    {"ask", kTypes + LIB_TYPE_ARRAY, 1},
    {"raise", kNumberAndRest, 2},
    {"fromThread", kNumberAndRest, 2},
    {"setGlobal"},
    {"version"},
    {nullptr},
};
OvLibFunDesc delegate{"answer"};

OvLibContextFuns context_callbacks{
    .pfun_context_created_ =
        [](JSContext* context) {
            last_context = context;
            probe_note("created");
        },
    .pfun_context_reset_ = [](JSContext*) { probe_note("reset"); },
    .pfun_frame_ =
        [](const OvLibInfo*) {
            dispatch_event(module_id, "frame", nullptr);
            probe_note("frame");
        },
};

OvLibInfo info{
    .un_lib_size = sizeof(OvLibInfo),
    .n_fun_count = 100,  // The chain ends first.
    .n_delegate_count = 1,
    .p_fun_list = functions,
    .p_delegate_list = &delegate,
    .pfun_call_ = call,
    .pfun_set_delegate_ =
        [](const char*, OvLibDelegateCallBack entry, uint32_t magic) {
            call_delegate = entry;
            delegate_magic = magic;
        },
    .pfun_set_event_dispatch_ =
        [](OvLibDispatchEvent entry, uint32_t id) {
            dispatch_event = entry;
            module_id = id;
        },
    .pfun_unload_ =
        [] {
            LibValueClear(result);
            probe_note("unload");
        },
    .pfun_hd_version_ = [] { return PROBE_VERSION; },
    .pfun_version_ = [] { return "2.5"; },
    .pfun_name_ = [] { return "Probe"; },
    .p_context_funs = &context_callbacks,
    .pfun_release_custom_ =
        [](void* custom) {
            probe_note(("release " + std::to_string(*static_cast<int*>(custom))).c_str());
            delete static_cast<int*>(custom);
        },
};

}  // namespace

OvLibInfo* PROBE_ENTRY() {
    for (size_t index = 1; index < std::size(functions); ++index)
        functions[index - 1].p_next = &functions[index];
    return &info;
}
