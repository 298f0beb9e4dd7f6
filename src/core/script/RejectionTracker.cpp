#include "core/script/RejectionTracker.h"

#include "core/script/evaluation.h"

namespace orvane::script {
namespace {

constexpr char kTrackerGlobal[] = "__ud";

}  // namespace

RejectionTracker::RejectionTracker(JSContext* ctx) : context_(ctx), marker_(ScriptVar::newObject(ctx)) {
    set_global_property(ctx, kTrackerGlobal, marker_.to_script(ctx));
    JS_SetHostPromiseRejectionTracker(JS_GetRuntime(ctx), track, this);
}

RejectionTracker::~RejectionTracker() {
    JS_SetHostPromiseRejectionTracker(JS_GetRuntime(context_), nullptr, nullptr);
}

bool RejectionTracker::is_enabled() const {
    const ScriptVar current = ScriptVar::globalObject(context_).getProperty(kTrackerGlobal);
    if (current.isException()) clear_exception(context_);
    return current == marker_;
}

void RejectionTracker::track(JSContext* ctx, JSValueConst promise, JSValueConst reason, JS_BOOL handled,
                             void* self) {
    auto& tracker = *static_cast<RejectionTracker*>(self);
    if (const auto known = tracker.index_by_promise_.extract(JS_VALUE_GET_PTR(promise))) {
        tracker.rejections_[known.mapped()] = {};
    }
    if (handled || !tracker.is_enabled()) return;
    tracker.index_by_promise_[JS_VALUE_GET_PTR(promise)] = tracker.rejections_.size();
    tracker.rejections_.push_back({ScriptVar::retain(ctx, promise), ScriptVar::retain(ctx, reason)});
}

void RejectionTracker::report_unhandled() {
    if (rejections_.empty()) return;
    index_by_promise_.clear();
    for (Rejection& rejection : std::exchange(rejections_, {})) {
        JSContext* ctx = rejection.promise.context();
        if (ctx) report_exception(ctx, rejection.reason.take());
    }
}

}  // namespace orvane::script
