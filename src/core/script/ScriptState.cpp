#include "core/script/ScriptState.h"

#include <algorithm>
#include <vector>

#include "common/public/Profiler.h"
#include "common/public/activity.h"
#include "core/script/ClassRegistrar.h"
#include "core/script/ContextRecord.h"
#include "core/script/RejectionTracker.h"
#include "core/script/engine/debugger_transport.h"
#include "core/script/evaluation.h"
#include "core/script/module_loader.h"
#include "core/script/source_maps/stack_rewriting.h"
#include "platform/thread.h"
#include "quickjs-libc.h"

namespace orvane::script {
namespace {

constexpr size_t kAssumedStackSize = 1 << 20;
// The rest is left to the host's frames above script and to native code below it.
constexpr float kScriptShareOfStack = 0.8f;

constinit std::vector<ScriptState*> running_states;

size_t script_stack_limit() {
    const StackLimits limits = current_stack_limits();
    const size_t size = limits.high > limits.low ? limits.high - limits.low : kAssumedStackSize;
    return static_cast<size_t>(static_cast<float>(size) * kScriptShareOfStack);
}

// isValid(value): whether the value stands for a native object that still exists.
int global_is_valid(CallStack& frame) {
    return frame.count() == 1 ? frame.set_result(find_native(frame.arg(0)) != nullptr) : 0;
}

// check(...): runs the string conversion of each argument, and stops at the first that throws.
int global_check(CallStack& frame) {
    for (int index = 0; index < frame.count(); ++index) {
        if (!ScopedText(frame.context(), frame.arg(index)).converted()) break;
    }
    return 0;
}

template <class Table>
void free_atom_table(JSContext* ctx, Table& table) {
    for (const auto& entry : table) JS_FreeAtom(ctx, entry.first);
    table.clear();
}

}  // namespace

ScriptState::ScriptState(ScriptHost* host) : host_(host) {}

ScriptState::~ScriptState() {
    shutdown();
}

bool ScriptState::init() {
    shutdown();
    runtime_ = JS_NewRuntime();
    JS_SetRuntimeOpaque(runtime_, this);
    JS_SetMaxStackSize(runtime_, script_stack_limit());
    context_ = new_context(runtime_, this);
    running_states.push_back(this);

    define_globals();
    install_stack_rewriter();
    JS_DebuggerSetConnector(JS_DebuggerConnect);
    js_init_module_std(context_, "std");
    js_init_module_os(context_, "os");
    ClassRegistrar::register_all(context_);
    return true;
}

void ScriptState::define_globals() {
    install_module_loader(context_);
    set_global_property(context_, "isValid", new_function<&global_is_valid>(context_));
    set_global_property(context_, "check", new_function<&global_check>(context_));
    rejections_ = std::make_unique<RejectionTracker>(context_);
}

void ScriptState::tick() {
    OV_PROFILE_ZONE("script::ScriptState::tick", "ScriptState::tick");
    free_temp_strings();
    if (runtime_) run_pending_jobs();
    if (rejections_) rejections_->report_unhandled();
}

// A job that fails ends this frame's turn; the rest run at the next tick.
void ScriptState::run_pending_jobs() {
    OV_PROFILE_ZONE("script::tick", "Promise");
    JSContext* job_context = nullptr;
    int outcome = 0;
    Profiler::enterScript();
    do {
        outcome = JS_ExecutePendingJob(runtime_, &job_context);
        if (outcome != 0) activity::note();
    } while (outcome > 0);
    Profiler::leaveScript();
    if (outcome < 0) report_exception(context_, get_exception(context_));
}

void ScriptState::shutdown() {
    if (!context_) return;
    std::erase(running_states, this);
    rejections_.reset();
    ClassRegistrar::unregister_all(context_);
    free_atom_table(context_, style_property_names);
    free_atom_table(context_, handler_names);

    free_context(context_);
    context_ = nullptr;
    named_values.clear();
    source_maps.clear();
    JS_FreeRuntime(std::exchange(runtime_, nullptr));
    renderer_state.reset();
}

ScriptVar ScriptState::eval(std::string_view buffer, std::string_view file_name) {
    if (!buffer.data() || !context_) return {};
    const JSValue result = eval_buffer(context_, buffer, file_name, EvalMode::Run, OnError::Report);
    return ScriptVar::adopt(context_, result);
}

ScriptState* ScriptState::from_context_id(uint32_t id) {
    const auto state = std::ranges::find(
        running_states, id, [](const ScriptState* each) { return get_context_id(each->context_); });
    return state == running_states.end() ? nullptr : *state;
}

ScriptState* get_script_state(JSContext* ctx) {
    return ctx && JS_GetContextOpaque(ctx) ? record_of(ctx).owner : nullptr;
}

ScriptHost* get_script_host(JSContext* ctx) {
    const ScriptState* state = get_script_state(ctx);
    return state ? state->host() : nullptr;
}

uint32_t get_context_id(JSContext* ctx) {
    return record_of(ctx).serial;
}

}  // namespace orvane::script
