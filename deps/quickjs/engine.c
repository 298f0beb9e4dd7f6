/* The script engine and our additions as one translation unit: they need its private structures. */
#define ORVANE_QUICKJS_ENGINE
#include "engine_hooks.h"

#include "quickjs.c"

/* The engine forbids itself the C heap; a few additions have no runtime to allocate from. */
#undef malloc
#undef realloc
#undef free

#include "quickjs-libc.h"

#include "slots.inc"

#include "accessors.inc"

#include "values.inc"

#include "modules.inc"

#include "blobs.inc"

#include "tracing.inc"

#include "debugger/state.inc"

#include "debugger/frames.inc"

#include "debugger/protocol.inc"

#include "debugger/stepping.inc"

#include "debugger/script_hooks.inc"

#include "debugger/hook_points.inc"

JSRuntimeExtras* js_runtime_extras(JSRuntime* rt) {
    return &rt->extras;
}

static void hook_runtime_created(JSRuntime* rt) {
    rt->stack_size = 1024 * 1024;
    rt->extras.exec_guard = 1;
}

/* A `var` pattern may name a variable of a `with` object, so its names go through a reference. A parameter
 * is always a local of its function, and is stored straight into it. */
static BOOL hook_binds_through_reference(int tok, int is_arg) {
    return !tok || (tok == TOK_VAR && !is_arg);
}

static void hook_runtime_closing(JSRuntime* rt) {
    debug_runtime_closing(rt);
    if (rt->extras.std_state) rt->extras.free_std_state(rt);
}

/* The regular-expression library is also used on its own, without a context. */

BOOL lre_check_stack_overflow(void* opaque, size_t alloca_size) {
    JSContext* ctx = opaque;
    return ctx && js_check_stack_overflow(ctx->rt, alloca_size);
}

void* lre_realloc(void* opaque, void* block, size_t size) {
    JSContext* ctx = opaque;
    if (ctx) return js_realloc_rt(ctx->rt, block, size);
    if (size != 0) return realloc(block, size);
    free(block);
    return NULL;
}
