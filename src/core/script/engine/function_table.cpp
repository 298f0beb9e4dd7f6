#include "orvane/script_table.h"
#include "quickjs_ext.h"

// These entries keep the contracts that extension libraries were built against.
#define JS_SetPropertyInternal JS_SetPropertyWithFlags
#define JS_EvalFunction JS_RunCompiled
#define JS_LoadModule JS_LoadModuleSync

static_assert(OV_QJS_FUNCTION_COUNT == 263);

#define OV_QJS_ADDRESS(name) reinterpret_cast<void*>(&name),

void* const* Ov_GetQJSFunctionTable_V04() {
    static void* const table[] = {OV_QJS_FUNCTIONS(OV_QJS_ADDRESS)};
    return table;
}

#undef JS_SetPropertyInternal
#undef JS_EvalFunction
#undef JS_LoadModule
