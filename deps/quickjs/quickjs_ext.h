/* Our additions to the QuickJS C API. Values follow the engine's convention: a JSValueConst is
 * borrowed, a returned JSValue is the caller's, and a failure leaves an exception pending. */
#ifndef ORVANE_QUICKJS_EXT_H
#define ORVANE_QUICKJS_EXT_H

#include "quickjs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Opaque slots. Slot 0 is the engine's own; other indexes read null and write nothing. */

#define JS_OPAQUE_SLOT_COUNT 4

void* JS_GetRuntimeOpaqueAt(JSRuntime* rt, uint32_t index);
void JS_SetRuntimeOpaqueAt(JSRuntime* rt, uint32_t index, void* opaque);
void* JS_GetContextOpaqueAt(JSContext* ctx, uint32_t index);
void JS_SetContextOpaqueAt(JSContext* ctx, uint32_t index, void* opaque);
void* JS_GetContextOpaque2(JSContext* ctx);
void JS_SetContextOpaque2(JSContext* ctx, void* opaque);
void* JS_GetOpaqueAt(JSValueConst value, uint32_t index);
void JS_SetOpaqueAt(JSValueConst value, uint32_t index, void* opaque);
/* Slot 0 without a class test. For a built-in class this is the engine's own data. */
void* JS_GetOpaqueAny(JSValueConst value);

/* ---- Objects */

/* 0 for a value that is no object. */
JSClassID JS_GetObjectClassID(JSValueConst value);
/* True for an object made by `{}` or by a script class: no array, function or other built-in. */
JS_BOOL JS_IsPlainObject(JSValueConst value);
int JS_SetObjectClassID(JSContext* ctx, JSValueConst value, JSClassID class_id);
/* Takes no reference and releases none. */
void JS_SetGlobalObject(JSContext* ctx, JSValue value);
int JS_GetRefCount(JSContext* ctx, const JSValue* value);
JS_BOOL JS_StrictEq(JSContext* ctx, JSValueConst a, JSValueConst b);
int JS_SetPropertyGeneric(JSContext* ctx, JSValueConst object, JSAtom name, JSValue value,
                          JSValueConst receiver, int flags);
int JS_SetPropertyWithFlags(JSContext* ctx, JSValueConst object, JSAtom name, JSValue value, int flags);
int JS_DeletePropertyInt64(JSContext* ctx, JSValueConst object, int64_t index, int flags);
JSValue JS_GetOwnPropertyNamesArray(JSContext* ctx, JSValueConst value);
/* A new object of a class that is no built-in, whose prototype is that of `model`, with the properties of the
 * model, which are all plain data properties, and `values` in their order (one for each, consumed), in one
 * step: objects built alike then share one shape. */
JSValue JS_NewObjectClassShapedAs(JSContext* ctx, JSClassID class_id, JSValueConst model, JSValue* values);
/* The own enumerable properties named by strings of an ordinary object, in order, when all are data
 * properties, none is an array index and they are at most `capacity`; else -1, and nothing is taken. The
 * names and values are the caller's. */
int JS_GetOwnDataProperties(JSContext* ctx, JSValueConst object, JSAtom* names, JSValue* values,
                            int capacity);
/* Reads each of `count` names (at most 31) on an object or its prototypes, as a property read would, when all
 * the objects on the way are ordinary and each name found names a plain data property: the bits of the names
 * found, whose values go to `values` (the caller's; undefined for the others). Else -1, and nothing is taken:
 * the caller reads them one by one. Runs no script. */
int JS_GetChainDataProperties(JSContext* ctx, JSValueConst object, const JSAtom* names, int count,
                              JSValue* values);
/* Tells which objects share their layout: the same pointer for the same shape. Null for a value that is no
 * object. */
const void* JS_GetObjectShape(JSValueConst value);
/* A plain object with the first `count` properties of an ordinary object whose prototype is Object.prototype,
 * with undefined values, which keeps the shape of those properties alive: objects that script builds alike
 * find it again instead of making their own. Undefined for other objects. */
JSValue JS_NewObjectLike(JSContext* ctx, JSValueConst object, int count);
/* An array of these values, which it takes. */
JSValue JS_NewArrayFrom(JSContext* ctx, int count, JSValue* values);
JSValue JS_ReflectGet(JSContext* ctx, JSValueConst this_value, int argc, JSValueConst* argv);
JSValue JS_ReflectSet(JSContext* ctx, JSValueConst this_value, int argc, JSValueConst* argv);

/* After an object with a non-zero tag has been freed, the hook of that tag receives it. */
typedef void JSObjectFreeHook(JSRuntime* rt, uint32_t tag);
void JS_SetObjectFreeHook1(JSRuntime* rt, JSObjectFreeHook* hook);
void JS_SetObjectFreeHook2(JSRuntime* rt, JSObjectFreeHook* hook);
void* JS_SetObjectTag1(JSValueConst value, uint32_t tag);
void* JS_SetObjectTag2(JSValueConst value, uint32_t tag);

JSValue JS_NewProxy(JSContext* ctx, JSValueConst target, JSValueConst handler);
JS_BOOL JS_IsProxy(JSValueConst value);
/* Borrowed. For a value that is no proxy: the exception marker, with nothing thrown. */
JSValueConst JS_GetProxyTarget(JSContext* ctx, JSValueConst value);

JS_BOOL JS_IsDate(JSValueConst value);
double JS_GetDateValue(JSContext* ctx, JSValueConst value);
JSValue JS_NewDate(JSContext* ctx, double milliseconds);
JS_BOOL JS_IsRegExp(JSValueConst value);

JS_BOOL JS_IsArrayBuffer(JSValueConst value);
JS_BOOL JS_IsAnyArrayBuffer(JSContext* ctx, JSValueConst value);
JS_BOOL JS_IsArrayBufferView(JSValueConst value);
JSValue JS_GetArrayBufferViewBuffer(JSContext* ctx, JSValueConst value);
JS_BOOL JS_GetArrayBufferViewInfo(JSContext* ctx, JSValueConst value, size_t* byte_offset,
                                  size_t* byte_length, size_t* element_size);

/* ---- Values made on first use */

/* Makes the value in the realm that defined the property. It may make objects, but must not change the
 * properties of the object that holds the property. */
typedef JSValue JSLazyValueFunc(JSContext* realm, void* opaque);
typedef struct JSLazyValue {
    JSLazyValueFunc* make;
    void* opaque;
} JSLazyValue;

/* Defines a data property whose value `lazy` makes when something first reads, writes, describes or redefines
 * it; until then it is listed and enumerated under `flags` like any other. `lazy` must outlive the property.
 * FALSE, with nothing defined, when `object` already has the property; -1 when there is no memory. */
int JS_DefineLazyProperty(JSContext* ctx, JSValueConst object, JSAtom name, const JSLazyValue* lazy,
                          int flags);

/* ---- Map and Set */

JSValue JS_NewMap(JSContext* ctx);
JSValue JS_MapSet(JSContext* ctx, JSValueConst map, JSValueConst key, JSValueConst value);
JSValue JS_MapGet(JSContext* ctx, JSValueConst map, JSValueConst key);
JSValue JS_MapDelete(JSContext* ctx, JSValueConst map, JSValueConst key);
void JS_MapClear(JSContext* ctx, JSValueConst map);
JSValue JS_NewSet(JSContext* ctx);
JSValue JS_SetAdd(JSContext* ctx, JSValueConst set, JSValueConst key);
/* True when the key is absent: libraries rely on the inverted answer. */
JSValue JS_SetLacks(JSContext* ctx, JSValueConst set, JSValueConst key);
JSValue JS_SetDelete(JSContext* ctx, JSValueConst set, JSValueConst key);
void JS_SetClear(JSContext* ctx, JSValueConst set);
/* The magic is 0 for a Map and 1 for a Set. */
JSValue JS_MapForEachMethod(JSContext* ctx, JSValueConst map, int argc, JSValueConst* argv, int magic);
JSValue JS_MapDeleteMethod(JSContext* ctx, JSValueConst map, int argc, JSValueConst* argv, int magic);

/* ---- Strings, atoms and constants */

JSValue JS_NewStringLen2(JSContext* ctx, const char* text, size_t length);
JSValue JS_NewString16(JSContext* ctx, const uint16_t* units, int count);
/* The characters in place, or null unless the value is a string of nothing but ASCII. */
const char* JS_GetStringAsciiData(JSContext* ctx, JSValueConst value);
const void* JS_GetStringData(JSValueConst value);
int JS_GetStringByteLength(JSValueConst value);
JS_BOOL JS_IsWideString(JSValueConst value);
/* The text of an integer atom lasts only until the next such call. */
const char* JS_AtomToAsciiString(JSRuntime* rt, JSAtom atom);
JS_BOOL JS_AtomIsTaggedInt(JSAtom atom);
uint32_t JS_AtomToUInt32(JSAtom atom);
int JS_ToBigInt64Ex(JSContext* ctx, int64_t* result, JSValueConst value);
JSValue JS_MakeTrue(void);
JSValue JS_MakeFalse(void);
JSValue JS_MakeNull(void);
JSValue JS_MakeUndefined(void);
void JS_NoOperation(void);

/* ---- Modules */

/* As JS_EvalFunction, but a module that throws gives the exception marker, not a rejected promise,
 * and one that does not gives undefined. A throw after a top-level await is an unhandled rejection. */
JSValue JS_RunCompiled(JSContext* ctx, JSValue compiled);
/* Loads, links and evaluates a module; null on failure. The base name may be null. */
JSModuleDef* JS_LoadModuleSync(JSContext* ctx, const char* base_name, const char* name);
int JS_LinkModule(JSContext* ctx, JSModuleDef* module);
/* Links and evaluates a module, then calls resolve with its namespace or reject with its error once the
 * evaluation has ended, top-level awaits included. -1, with an exception pending and neither called, when
 * the module cannot be linked. */
int JS_SettleWithModule(JSContext* ctx, JSModuleDef* module, JSValueConst resolve, JSValueConst reject);
JSModuleDef* JS_FindLoadedModule(JSContext* ctx, JSAtom name);
JSValue JS_GetModuleNamespace(JSContext* ctx, JSModuleDef* module);
JSValue JS_ModuleToValue(JSContext* ctx, JSModuleDef* module);
/* The caller vouches that no module still in use imports this one. */
int JS_UnloadModule(JSContext* ctx, const char* name);

/* ---- Bytecode blobs: "QJBC", version, header length, then one serialised object. */

#define JS_BLOB_HEADER_SIZE 12

/* Compiles a zero-terminated source; a length of 0 measures it. A source that does not compile gives
 * a blob that raises the error when it is read, and sets *status to 1. When *status is not 0 on entry
 * the source is itself the error message. The caller frees the result with free(). */
uint8_t* JS_PrecompileToBlob(uint32_t* status, const char* source, size_t length, size_t* size,
                             JS_BOOL is_module);
JSValue JS_ReadBytecodeBlob(JSContext* ctx, const uint8_t* blob, size_t length);
/* Runs the script or module. */
JSValue JS_EvalBytecodeBlob(JSContext* ctx, const char* file_name, const uint8_t* blob, size_t length);
/* Gives the module with its imports resolved, or the script as a function, without running either. */
JSValue JS_LoadBytecodeBlob(JSContext* ctx, const char* file_name, const uint8_t* blob, size_t length);
/* Renames the file of compiled bytecode, or of a function object, and of every function inside it. */
void JS_SetBytecodeFileName(JSContext* ctx, JSValueConst function, const char* file_name);

/* ---- Stack traces and profiling */

/* Called with a runtime to rewrite an error's stack text (null keeps it), then without one to free
 * the text it returned. Process-wide. */
typedef char* JSBacktraceHook(JSRuntime* rt, const char* text);
void JS_SetBacktraceHook(JSBacktraceHook* hook);
void JS_SetFunctionName(JSContext* ctx, JSValue* function, const char* name);
/* Both results are freed with js_free. */
char* JS_GetStackTrace(JSContext* ctx, const void* unused1, const void* unused2, const void* unused3);
char* JS_GetCurrentLocation(JSContext* ctx);

enum { JS_PROFILE_ENTER = 0, JS_PROFILE_LEAVE = 1 };

typedef struct JSDebug {
    void* opaque;
    uint32_t event;
    const char* function_name; /* may be null */
    JSAtom file_name;
    uint32_t line;
} JSDebug;

/* Called at the entry and exit of every script function. The settings are kept for the hook's owner. */
typedef void JSProfileHook(JSContext* ctx, JSDebug* record);
void JS_SetProfileHook(JSContext* ctx, JSProfileHook* hook, uint32_t setting1, uint32_t setting2,
                       void* opaque);

/* ---- Debugging (docs/debugging.md). A runtime pays nothing for it until one of the next two is called. */

/* Offers the script debugger interface, the global `qjsMizelDebug`. */
void JS_DebuggerEnableHooks(JSContext* ctx);
/* Drops the script debugger's delegates, and switches on the remote debugger and the execution guard. */
void JS_DebuggerResetHookState(JSContext* ctx);

/* What the engine calls while debugging; JS_DebuggerEnableHooks sets all five. Process-wide. */
typedef int JSFunctionEntryCallback(JSContext* ctx);
typedef int JSInstructionCallback(JSContext* ctx, const uint8_t* position, const char* flag);
typedef void JSScriptParsedCallback(JSContext* ctx, const char* name, const char* source);
typedef void JSJobEnqueuedCallback(JSContext* ctx, const void* job);
typedef void JSJobRunningCallback(JSContext* ctx, const void* job, int finished);
void JS_DebuggerSetCallbacks(JSFunctionEntryCallback* function_entry, JSInstructionCallback* instruction,
                             JSScriptParsedCallback* script_parsed, JSJobEnqueuedCallback* job_enqueued,
                             JSJobRunningCallback* job_running);

/* The guard throws in a call from native code that has run for three seconds. */
uint32_t JS_GetExecGuard(JSRuntime* rt);
void JS_SetExecGuard(JSRuntime* rt, uint32_t enabled);

/* The address is "host:port" and is not copied. Process-wide. */
int JS_DebuggerEnableRemote(int enable, const char* address);
void JS_DebuggerRequestBreak(void);
void JS_DebuggerRequestPoll(JSContext* ctx);
JS_BOOL JS_DebuggerIsConnected(JSContext* ctx);
/* These four act only while the debugger is handling a stop. */
JSValue JS_DebuggerGetInfo(JSContext* ctx);
JSValue JS_DebuggerGetBreakpoints(JSContext* ctx);
void JS_DebuggerLogInt(JSContext* ctx, const char* key, int value);
void JS_DebuggerLogString(JSContext* ctx, const char* key, const char* text);

/* A connection to a debug adapter. Each function gives a negative number on failure. */
typedef struct JSDebuggerTransport {
    int (*read)(void* data, char* buffer, size_t length);
    int (*write)(void* data, const char* buffer, size_t length);
    int (*peek)(void* data); /* 1 when bytes are waiting */
    void (*close)(JSContext* ctx, void* data);
    void* data;
} JSDebuggerTransport;

/* Stops at "entry" and serves the adapter until it resumes; 0 when the connection failed first. */
int JS_DebuggerAttach(JSContext* ctx, JSDebuggerTransport transport);
void JS_DebuggerClose(JSContext* ctx);

/* Connects and attaches. Gives -1 for an address that can never work, else 0. Process-wide. */
typedef int JSDebuggerConnector(JSContext* ctx, const char* address);
void JS_DebuggerSetConnector(JSDebuggerConnector* connector);

#ifdef __cplusplus
}
#endif

#endif
