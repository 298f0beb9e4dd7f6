// Remembers the promises that were rejected without a handler, until the next tick reports them.
#pragma once

#include <unordered_map>
#include <vector>

#include "core/script/ScriptVar.h"

namespace orvane::script {

class RejectionTracker {
public:
    // Installs itself in the context's runtime, and defines the global "__ud". A page that deletes or
    // replaces that global turns the tracking off.
    explicit RejectionTracker(JSContext* ctx);
    ~RejectionTracker();
    RejectionTracker(const RejectionTracker&) = delete;
    RejectionTracker& operator=(const RejectionTracker&) = delete;

    // Reports each rejection once, in the order they happened. Those that the reports cause wait a tick.
    void report_unhandled();

private:
    struct Rejection {
        ScriptVar promise;  // Empty once it was handled.
        ScriptVar reason;
    };

    static void track(JSContext* ctx, JSValueConst promise, JSValueConst reason, JS_BOOL handled, void* self);
    bool is_enabled() const;

    JSContext* context_;
    ScriptVar marker_;
    std::vector<Rejection> rejections_;
    std::unordered_map<const void*, size_t> index_by_promise_;
};

}  // namespace orvane::script
