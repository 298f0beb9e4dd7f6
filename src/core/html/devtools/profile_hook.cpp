#include "core/html/devtools/profile_hook.h"

namespace orvane {

void profileJSHook(JSContext* ctx, JSDebug* record) {
    switch (record->event) {
        case JS_PROFILE_ENTER: {
            const char* file = JS_AtomToAsciiString(JS_GetRuntime(ctx), record->file_name);
            // The function's name names the zone; the function field stays empty.
            Profiler::begin(record->line, file ? file : "", "",
                            record->function_name ? record->function_name : "");
            break;
        }
        case JS_PROFILE_LEAVE: Profiler::end(); break;
        default: break;
    }
}

}  // namespace orvane
