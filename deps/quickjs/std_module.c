/* The engine's "std" and "os" modules, with their state moved out of the host's opaque slot and five
 * more functions in "std". */
#include "engine_hooks.h"
#include "quickjs-libc.h"

/* Before the library's code: the file functions take names in UTF-8. */
#include "platform/c_files.h"

/* The state is made on first use. The library's init function stores it through
   JS_SetRuntimeOpaque, which is set_std_state by then, so the field is filled when it is read
   again below. */
static void* get_std_state(JSRuntime* rt) {
    JSRuntimeExtras* extras = js_runtime_extras(rt);
    if (!extras->std_state) js_std_init_handlers(rt);
    return extras->std_state;
}

/* Registering the free function together with the state lets hook_runtime_closing release it
   without linking to the library. */
static void set_std_state(JSRuntime* rt, void* state) {
    JSRuntimeExtras* extras = js_runtime_extras(rt);
    extras->std_state = state;
    extras->free_std_state = js_std_free_handlers;
}

static JSValue std_bp(JSContext* ctx, JSValueConst this_value, int argc, JSValueConst* argv) {
    JS_DebuggerRequestBreak();
    return JS_UNDEFINED;
}

static JSValue std_get_info(JSContext* ctx, JSValueConst this_value, int argc, JSValueConst* argv) {
    return JS_DebuggerGetInfo(ctx);
}

static JSValue std_get_breaks(JSContext* ctx, JSValueConst this_value, int argc, JSValueConst* argv) {
    return JS_DebuggerGetBreakpoints(ctx);
}

/* Without an argument it reads the guard, with one it sets it. The argument is converted to an
   integer, so true stores 1 and 0.5 stores 0. */
static JSValue std_overtimecheck(JSContext* ctx, JSValueConst this_value, int argc, JSValueConst* argv) {
    JSRuntime* rt = JS_GetRuntime(ctx);
    if (argc == 0) return JS_NewInt32(ctx, JS_GetExecGuard(rt));
    int32_t enabled;
    if (JS_ToInt32(ctx, &enabled, argv[0])) return JS_EXCEPTION;
    JS_SetExecGuard(rt, enabled);
    return JS_UNDEFINED;
}

/* Declared with length 1 below, so the engine pads a missing argument with undefined and argv[0]
   can be read unchecked. */
static JSValue std_dofile(JSContext* ctx, JSValueConst this_value, int argc, JSValueConst* argv) {
    const char* name = JS_ToCString(ctx, argv[0]);
    if (!name) return JS_EXCEPTION;
    JSModuleDef* module = JS_LoadModuleSync(ctx, NULL, name);
    JS_FreeCString(ctx, name);
    return module ? JS_GetModuleNamespace(ctx, module) : JS_EXCEPTION;
}

/* The trailing comma lets further entries follow the macro in an initialiser. */
#define ORVANE_STD_FUNCTIONS                                                                               \
    JS_CFUNC_DEF("bp", 0, std_bp), JS_CFUNC_DEF("getInfo", 0, std_get_info),                               \
        JS_CFUNC_DEF("getBreaks", 0, std_get_breaks), JS_CFUNC_DEF("overtimecheck", 1, std_overtimecheck), \
        JS_CFUNC_DEF("dofile", 1, std_dofile),

/* Defined only after the engine's headers, whose declarations must keep their real names. */
#define JS_GetRuntimeOpaque get_std_state
#define JS_SetRuntimeOpaque set_std_state
#include "quickjs-libc.c"
