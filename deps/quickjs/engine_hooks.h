/* What the patch adds to the engine's private structures, and the functions its hook points call. */
#ifndef ORVANE_QUICKJS_ENGINE_HOOKS_H
#define ORVANE_QUICKJS_ENGINE_HOOKS_H

#include "cutils.h"
#include "quickjs_ext.h"

struct JSDebugger;
struct JSFunctionBytecode;
struct JSJobEntry;
struct JSStackFrame;

typedef struct JSRuntimeExtras {
    /* Chooses the interpreter's second dispatch table, which reports every instruction. */
    BOOL debugging;
    struct JSDebugger* debugger;
    uint32_t exec_guard;
    void* opaque[JS_OPAQUE_SLOT_COUNT - 1];
    JSObjectFreeHook* free_hooks[2];
    /* The "std" and "os" modules' state, which upstream keeps in the opaque slot that is the host's. */
    void* std_state;
    void (*free_std_state)(JSRuntime* rt);
} JSRuntimeExtras;

typedef struct JSContextExtras {
    JSProfileHook* profile_hook;
    uint32_t profile_settings[2];
    void* profile_opaque;
    void* opaque[JS_OPAQUE_SLOT_COUNT - 1];
    int64_t guard_start_seconds;
    uint32_t guard_checks;
} JSContextExtras;

/* Few objects have any of this, so it is allocated on first use. */
typedef struct JSObjectExtras {
    void* opaque[JS_OPAQUE_SLOT_COUNT - 1];
    uint32_t tags[2];
} JSObjectExtras;

JSRuntimeExtras* js_runtime_extras(JSRuntime* rt);

#ifdef ORVANE_QUICKJS_ENGINE

static void hook_runtime_created(JSRuntime* rt);
static void hook_runtime_closing(JSRuntime* rt);
static void hook_object_freed(JSRuntime* rt, JSObjectExtras* extras);
static JSValue hook_backtrace_text(JSContext* ctx, const char* text);
static void hook_profile(JSContext* ctx, JSProfileHook* hook, struct JSStackFrame* frame, uint32_t event);
static int hook_resolve_failed(JSContext* ctx);
static void hook_rejection_consumed(JSContext* ctx, JSValueConst promise);
/* Whether a name bound by a destructuring pattern is stored through a reference object. */
static BOOL hook_binds_through_reference(int tok, int is_arg);

/* An object's property array. One made with `inline_prop` starts in the object's own block, which is
 * hook_object_block_size() long; it moves to a block of its own when it grows. */
struct JSProperty;
struct JSShape;
static size_t hook_object_block_size(const struct JSShape* sh, BOOL inline_prop);
static struct JSProperty* hook_new_properties(JSContext* ctx, JSObject* p, BOOL inline_prop);
/* Null when there is no memory, and then the old array stays. */
static struct JSProperty* hook_resize_properties(JSContext* ctx, JSObject* p, int old_size, int new_size);
static void hook_free_properties(JSRuntime* rt, JSObject* p);

/* An accessor of a function list is made on first use: TRUE when the property now waits for it. The
 * instantiation gives 0, or -1 and leaves the property waiting when there is no memory. A value of
 * JS_DefineLazyProperty() waits under the same id and is instantiated there too. */
struct JSShapeProperty;
static BOOL hook_define_accessor(JSContext* ctx, JSValueConst obj, JSAtom atom, const JSCFunctionListEntry* e,
                                 int prop_flags);
static int hook_instantiate_accessor(JSContext* ctx, JSContext* realm, struct JSProperty* pr,
                                     struct JSShapeProperty* prs);

/* These are called only while `debugging` is set; those that return int fail the instruction with -1. */
static void debug_host_call(JSContext* ctx);
static int debug_function_entered(JSContext* ctx);
static int debug_instruction(JSContext* ctx, const uint8_t* position);
static void debug_exception_thrown(JSContext* ctx);
static void debug_module_linking(JSContext* ctx, JSModuleDef* module);
static void debug_job_enqueued(JSContext* ctx, struct JSJobEntry* job);
static void debug_job_running(JSContext* ctx, struct JSJobEntry* job, int finished);

#endif

#endif
