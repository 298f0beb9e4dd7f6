/*
 * Runs a native worker on behalf of script and then throws to the caller whatever errors it left
 * in the runtime, dropping its result in that case.
 */
#include "ext/native_call.h"

#include "common/public/Profiler.h"

namespace orvane {

JSValue cpRunWorker(CPWorker* worker, const CPCall& call) {
    CPRuntime& runtime = cpGetRuntime(call.context());
    const size_t earlier_errors = runtime.error_count();

    Profiler::leaveScript();
    ScriptVar result = worker(runtime, call);
    runtime.keep_pending_exception();
    Profiler::enterScript();

    return runtime.error_count() > earlier_errors ? runtime.throw_errors_since(earlier_errors)
                                                  : result.take();
}

}  // namespace orvane
