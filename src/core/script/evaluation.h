// Running script buffers, and the one road that every uncaught script error takes.
#pragma once

#include <string_view>

#include "quickjs.h"

namespace orvane::script {

enum class EvalMode {
    Run,       // Gives the completion value.
    LoadOnly,  // Gives a classic script as a function, a module resolved but not evaluated.
};

enum class OnError {
    Report,
    LeavePending,
};

// `buffer` is a "QJBC" bytecode container, one wrapped as "ORV2" or (in Base64) "ORV1", or script text, which
// goes through the conversion tool. Gives a new reference: the exception marker when the code threw or did
// not load, undefined when the tool made nothing of the text.
JSValue eval_buffer(JSContext* ctx, std::string_view buffer, std::string_view file_name, EvalMode mode,
                    OnError on_error);

// Logs a thrown value as "[jserr] ..." and hands it to the page and the host. Consumes the value.
void report_exception(JSContext* ctx, JSValue exception);

}  // namespace orvane::script
