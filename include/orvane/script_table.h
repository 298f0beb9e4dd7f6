/* The script engine's entry points, for extension libraries. The order is binary interface: entries are
 * never moved, inserted or removed. Signatures are those of QuickJS and of deps/quickjs/quickjs_ext.h,
 * except that JS_SetPropertyInternal takes no receiver, JS_LoadModule returns the module record, and
 * JS_EvalFunction reports a module that throws as an exception. */
#pragma once

#include "api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* clang-format off */
#define OV_QJS_FUNCTIONS(X) \
    X(JS_NewRuntime) /* 0 */ \
    X(JS_SetRuntimeInfo) \
    X(JS_SetMemoryLimit) \
    X(JS_SetGCThreshold) \
    X(JS_SetMaxStackSize) \
    X(JS_NewRuntime2) \
    X(JS_FreeRuntime) \
    X(JS_GetRuntimeOpaque) \
    X(JS_SetRuntimeOpaque) \
    X(JS_GetRuntimeOpaqueAt) \
    X(JS_SetRuntimeOpaqueAt) /* 10 */ \
    X(JS_MarkValue) \
    X(JS_RunGC) \
    X(JS_IsLiveObject) \
    X(JS_NewContext) \
    X(JS_FreeContext) \
    X(JS_DupContext) \
    X(JS_GetContextOpaque) \
    X(JS_SetContextOpaque) \
    X(JS_GetContextOpaque2) \
    X(JS_SetContextOpaque2) /* 20 */ \
    X(JS_GetContextOpaqueAt) \
    X(JS_SetContextOpaqueAt) \
    X(JS_GetRuntime) \
    X(JS_SetClassProto) \
    X(JS_GetClassProto) \
    X(JS_NewContextRaw) \
    X(JS_AddIntrinsicBaseObjects) \
    X(JS_AddIntrinsicDate) \
    X(JS_AddIntrinsicEval) \
    X(JS_AddIntrinsicStringNormalize) /* 30 */ \
    X(JS_AddIntrinsicRegExpCompiler) \
    X(JS_AddIntrinsicRegExp) \
    X(JS_AddIntrinsicJSON) \
    X(JS_AddIntrinsicProxy) \
    X(JS_AddIntrinsicMapSet) \
    X(JS_AddIntrinsicTypedArrays) \
    X(JS_AddIntrinsicPromise) \
    X(JS_AddIntrinsicBigInt) \
    X(JS_AddIntrinsicBigFloat) \
    X(JS_AddIntrinsicBigDecimal) /* 40 */ \
    X(JS_AddIntrinsicOperators) \
    X(JS_EnableBignumExt) \
    X(js_string_codePointRange) \
    X(js_malloc_rt) \
    X(js_free_rt) \
    X(js_realloc_rt) \
    X(js_malloc_usable_size_rt) \
    X(js_mallocz_rt) \
    X(js_malloc) \
    X(js_free) /* 50 */ \
    X(js_realloc) \
    X(js_malloc_usable_size) \
    X(js_realloc2) \
    X(js_mallocz) \
    X(js_strdup) \
    X(js_strndup) \
    X(JS_ComputeMemoryUsage) \
    X(JS_DumpMemoryUsage) \
    X(JS_NewAtomLen) \
    X(JS_NewAtom) /* 60 */ \
    X(JS_NewAtomUInt32) \
    X(JS_DupAtom) \
    X(JS_FreeAtom) \
    X(JS_FreeAtomRT) \
    X(JS_AtomToValue) \
    X(JS_AtomToString) \
    X(JS_AtomToCString) \
    X(JS_ValueToAtom) \
    X(JS_NewClassID) \
    X(JS_NewClass) /* 70 */ \
    X(JS_IsRegisteredClass) \
    X(JS_NewBigInt64) \
    X(JS_NewBigUint64) \
    X(JS_Throw) \
    X(JS_GetException) \
    X(JS_IsError) \
    X(JS_ResetUncatchableError) \
    X(JS_NewError) \
    X(JS_ThrowSyntaxError) \
    X(JS_ThrowTypeError) /* 80 */ \
    X(JS_ThrowReferenceError) \
    X(JS_ThrowRangeError) \
    X(JS_ThrowInternalError) \
    X(JS_ThrowOutOfMemory) \
    X(__JS_FreeValue) \
    X(JS_FreeValue) \
    X(__JS_FreeValueRT) \
    X(JS_FreeValueRT) \
    X(JS_ToBool) \
    X(JS_ToInt32) /* 90 */ \
    X(JS_ToUint32) \
    X(JS_ToInt64) \
    X(JS_ToIndex) \
    X(JS_ToFloat64) \
    X(JS_ToBigInt64) \
    X(JS_ToInt64Ext) \
    X(JS_NewStringLen) \
    X(JS_NewString) \
    X(JS_NewAtomString) \
    X(JS_ToString) /* 100 */ \
    X(JS_ToPropertyKey) \
    X(JS_ToCStringLen2) \
    X(JS_ToCStringLen) \
    X(JS_ToCString) \
    X(JS_FreeCString) \
    X(JS_NewObjectProtoClass) \
    X(JS_NewObjectClass) \
    X(JS_NewObjectProto) \
    X(JS_NewObject) \
    X(JS_NewProxy) /* 110 */ \
    X(JS_IsProxy) \
    X(JS_GetProxyTarget) \
    X(JS_ReflectSet) \
    X(JS_ReflectGet) \
    X(JS_StrictEq) \
    X(JS_IsFunction) \
    X(JS_IsConstructor) \
    X(JS_SetConstructorBit) \
    X(JS_NewArray) \
    X(JS_IsArray) /* 120 */ \
    X(JS_GetPropertyInternal) \
    X(JS_GetProperty) \
    X(JS_GetPropertyStr) \
    X(JS_GetPropertyUint32) \
    X(JS_SetPropertyGeneric) \
    X(JS_SetPropertyInternal) \
    X(JS_SetProperty) \
    X(JS_SetPropertyUint32) \
    X(JS_SetPropertyInt64) \
    X(JS_SetPropertyStr) /* 130 */ \
    X(JS_HasProperty) \
    X(JS_IsExtensible) \
    X(JS_PreventExtensions) \
    X(JS_DeleteProperty) \
    X(JS_SetPrototype) \
    X(JS_GetPrototype) \
    X(JS_GetOwnPropertyNames) \
    X(JS_GetOwnProperty) \
    X(JS_Call) \
    X(JS_Invoke) /* 140 */ \
    X(JS_CallConstructor) \
    X(JS_CallConstructor2) \
    X(JS_DetectModule) \
    X(JS_Eval) \
    X(JS_EvalThis) \
    X(JS_GetGlobalObject) \
    X(JS_SetGlobalObject) \
    X(JS_SetObjectClassID) \
    X(JS_IsInstanceOf) \
    X(JS_DefineProperty) /* 150 */ \
    X(JS_DefinePropertyValue) \
    X(JS_DefinePropertyValueUint32) \
    X(JS_DefinePropertyValueStr) \
    X(JS_DefinePropertyGetSet) \
    X(JS_SetOpaque) \
    X(JS_GetOpaque) \
    X(JS_GetOpaque2) \
    X(JS_GetOpaqueAny) \
    X(JS_SetOpaqueAt) \
    X(JS_GetOpaqueAt) /* 160 */ \
    X(JS_ParseJSON) \
    X(JS_ParseJSON2) \
    X(JS_JSONStringify) \
    X(JS_NewArrayBuffer) \
    X(JS_NewArrayBufferCopy) \
    X(JS_IsAnyArrayBuffer) \
    X(JS_DetachArrayBuffer) \
    X(JS_GetArrayBuffer) \
    X(JS_GetTypedArrayBuffer) \
    X(JS_SetSharedArrayBufferFunctions) /* 170 */ \
    X(JS_NewPromiseCapability) \
    X(JS_SetHostPromiseRejectionTracker) \
    X(JS_SetInterruptHandler) \
    X(JS_SetCanBlock) \
    X(JS_SetIsHTMLDDA) \
    X(JS_GetModuleNamespace) \
    X(JS_LinkModule) \
    X(JS_FindLoadedModule) \
    X(JS_MapForEachMethod) \
    X(JS_MapDeleteMethod) /* 180 */ \
    X(JS_SetModuleLoaderFunc) \
    X(JS_GetImportMeta) \
    X(JS_GetModuleName) \
    X(JS_EnqueueJob) \
    X(JS_IsJobPending) \
    X(JS_ExecutePendingJob) \
    X(JS_WriteObject) \
    X(JS_WriteObject2) \
    X(JS_ReadObject) \
    X(JS_EvalFunction) /* 190 */ \
    X(JS_ResolveModule) \
    X(JS_GetScriptOrModuleName) \
    X(JS_LoadModule) \
    X(JS_NewCFunction2) \
    X(JS_NewCFunctionData) \
    X(JS_NewCFunction) \
    X(JS_NewCFunctionMagic) \
    X(JS_SetConstructor) \
    X(JS_SetPropertyFunctionList) \
    X(JS_NewCModule) /* 200 */ \
    X(JS_AddModuleExport) \
    X(JS_AddModuleExportList) \
    X(JS_SetModuleExport) \
    X(JS_SetModuleExportList) \
    X(JS_AtomIsTaggedInt) \
    X(JS_AtomToUInt32) \
    X(JS_SetObjectFreeHook1) \
    X(JS_SetObjectFreeHook2) \
    X(JS_SetObjectTag1) \
    X(JS_SetObjectTag2) /* 210 */ \
    X(JS_SetBacktraceHook) \
    X(JS_EvalBytecodeBlob) \
    X(JS_LoadBytecodeBlob) \
    X(JS_SetFunctionName) \
    X(JS_SetProfileHook) \
    X(JS_NewFloat64) \
    X(JS_NewStringLen2) \
    X(JS_NewInt32) \
    X(JS_NewUint32) \
    X(JS_MakeTrue) /* 220 */ \
    X(JS_MakeFalse) \
    X(JS_MakeNull) \
    X(JS_MakeUndefined) \
    X(JS_IsArrayBuffer) \
    X(JS_IsArrayBufferView) \
    X(JS_GetArrayBufferViewBuffer) \
    X(JS_GetArrayBufferViewInfo) \
    X(JS_IsDate) \
    X(JS_GetDateValue) \
    X(JS_NewDate) /* 230 */ \
    X(JS_IsRegExp) \
    X(JS_GetOwnPropertyNamesArray) \
    X(JS_NewMap) \
    X(JS_MapSet) \
    X(JS_MapGet) \
    X(JS_MapDelete) \
    X(JS_MapClear) \
    X(JS_ModuleToValue) \
    X(JS_NewSet) \
    X(JS_SetAdd) /* 240 */ \
    X(JS_SetLacks) \
    X(JS_SetDelete) \
    X(JS_SetClear) \
    X(JS_DebuggerGetInfo) \
    X(JS_DebuggerGetBreakpoints) \
    X(JS_DebuggerRequestBreak) \
    X(JS_DebuggerEnableRemote) \
    X(JS_GetExecGuard) \
    X(JS_SetExecGuard) \
    X(JS_NoOperation) /* 250 */ \
    X(JS_GetStringAsciiData) \
    X(JS_AtomToAsciiString) \
    X(JS_GetStackTrace) \
    X(JS_GetCurrentLocation) \
    X(JS_GetRefCount) \
    X(JS_UnloadModule) \
    X(JS_DeletePropertyInt64) \
    X(JS_NewString16) \
    X(JS_ToBigInt64Ex) \
    X(JS_GetStringByteLength) /* 260 */ \
    X(JS_GetStringData) \
    X(JS_IsWideString)
/* clang-format on */

/* Indexes into the table: OV_QJS_JS_NewRuntime, and so on. */
#define OV_QJS_INDEX(name) OV_QJS_##name,
/* Expands the list above into one constant per entry, so that a name stands for its position in
   the pointer table: OV_QJS_JS_NewRuntime is 0, OV_QJS_JS_RunGC is 12, and OV_QJS_FUNCTION_COUNT,
   coming after the last entry, is 263. Since the constants and the list share one source, they
   cannot drift apart, but whoever fills the table must follow the same order. The list carries
   names only: a caller reads the slot at the constant's index and casts the void pointer to that
   function's exact signature, with the exceptions noted at the top, as the compiler cannot check
   the match. */
enum OvQjsFunction { OV_QJS_FUNCTIONS(OV_QJS_INDEX) OV_QJS_FUNCTION_COUNT };
#undef OV_QJS_INDEX

/* The first of OV_QJS_FUNCTION_COUNT function pointers, which last as long as the plug-in is loaded. */
OV_API void* const* Ov_GetQJSFunctionTable_V04(void);

#ifdef __cplusplus
}
#endif
