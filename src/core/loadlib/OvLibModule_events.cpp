// The two ways in which a library calls script: events and delegates.
#include <memory>

#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/helper/services/HostCall.h"
#include "core/helper/tasks/MainThreadQueue.h"
#include "core/loadlib/MagicTable.h"
#include "core/loadlib/OvLibLoader.h"
#include "core/loadlib/OvLibModule.h"
#include "core/loadlib/marshalling.h"
#include "core/script/evaluation.h"
#include "platform/thread.h"

namespace orvane::loadlib {
namespace {

using script::ScriptVar;

// The function is its own `this`. A throw gives the exception marker and stays pending.
ScriptVar call_for_library(ScriptVar function, const std::vector<ScriptVar>& arguments) {
    std::vector<JSValue> values;
    for (const ScriptVar& argument : arguments) values.push_back(argument.to_script(function.context()));
    // With its own reporting off, a throw stays pending for the caller to settle:
    // OnDispatchEvent() clears it, and store_delegate_result() logs it under the delegate's name.
    function.setReportErrors(false);
    return function.docall(function.value(), static_cast<int>(values.size()), values.data());
}

// Has `deliver` called in the next tick with a copy of the list.
template <class Deliver>
void post_to_main_thread(const OvLibParams* args, Deliver deliver) {
    // The list belongs to the library and may be gone by the time the task runs, so the task works
    // on a clone.
    OvLibParams* copy = LibParamsClone(args);
    const auto free_copy = [copy] { LibParamsFree(copy); };
    // The capture copies the pointer, not the list, so the clone has to live until `deliver` has
    // returned and is freed only after it.
    const auto action = [=] {
        const LibraryCall call;
        deliver(copy);
        free_copy();
    };
    MainThreadQueue::addTask(action, free_copy);
}

// A call from a library on the main thread. The game may have called the library directly, so that no call
// of the host's protects the page.
struct CallFromLibrary {
    // Members are built in this order and destroyed in reverse, so the host call ends while the
    // library call is still in force.
    LibraryCall library{LibraryCall::Ending::KeepUnloaded};
    HostCall host;
};

void throw_module_gone(const script::CallStack& frame, const char* method) {
    script::throw_error(frame.context(), " %s Cannot found module magic:%d", method, frame.magic());
}

}  // namespace

// Returns the module, or null once an error has been thrown, so callers just skip their work on
// null. The count is tested first because the later tests read arguments 0 and 1.
OvLibModule* OvLibModule::check_listener_call(MemberCall& call, const char* method) {
    JSContext* ctx = call.context();
    if (call.count() != 2) {
        script::throw_error(ctx, "%s expect param number 2 ,bug got %d", method, call.count());
    } else if (!script::is_string(call.arg(0))) {
        script::throw_error(ctx, "%s expect param 1 type string ", method);
    } else if (!script::is_function(ctx, call.arg(1))) {
        script::throw_error(ctx, "%s expect param 2 type function", method);
    } else if (OvLibModule* module = call.find_module(); !module) {
        throw_module_gone(call, method);
    } else if (call.get_string_arg(0).empty()) {
        script::throw_error(ctx, "AddListener str_event_name is empty");
    } else {
        return module;
    }
    return nullptr;
}

// The same function may be added twice and is then called twice for an event.
int OvLibModule::AddListener(MemberCall& call) {
    if (OvLibModule* module = check_listener_call(call, "addEventListener")) {
        module->listeners_[call.get_string_arg(0)].push_back(call.get_arg(1));
    }
    return 0;
}

int OvLibModule::RemoveListener(MemberCall& call) {
    if (OvLibModule* module = check_listener_call(call, "removeEventListener")) {
        const auto event = module->listeners_.find(call.get_string_arg(0));
        // Takes out every equal entry, not just one: with f, f, g registered, removing f leaves g.
        // An event or function that is not registered is ignored without an error.
        if (event != module->listeners_.end()) std::erase(event->second, call.get_arg(1));
    }
    return 0;
}

int OvLibModule::RemoveAllListener(MemberCall& call) {
    if (OvLibModule* module = call.find_module()) {
        // The map is already empty when the old functions are released at the end of the
        // statement, so code that runs during their release does not meet a half-cleared map.
        std::exchange(module->listeners_, {});
    } else {
        throw_module_gone(call, "removeAllEventListener");
    }
    return 0;
}

// Calls the listeners in the order they were added. A listener that throws does not stop the ones
// after it.
void OvLibModule::OnDispatchEvent(std::string_view event_name, const OvLibParams* args) {
    const auto event = listeners_.find(event_name);
    if (event == listeners_.end()) return;
    // Read once before the loop, because context() gives null after a listener unloads the module,
    // and the exception still has to be cleared then.
    JSContext* ctx = context();
    // Listeners may add or remove listeners while they run, which would invalidate an iteration
    // over the map's own vector. With the copy, such changes count from the next event on.
    const std::vector<ScriptVar> listeners = event->second;
    const std::vector<ScriptVar> arguments = TransOvLibPramsToScriptValues(ctx, args, name_);
    for (const ScriptVar& listener : listeners) {
        if (!context()) break;  // A listener unloaded the module.
        if (call_for_library(listener, arguments).isException()) script::clear_exception(ctx);
    }
}

void OvLibModule::StaticDispatchEvent(uint32_t module_id, const char* event_name, OvLibParams* args) {
    // Holds an id and a copy of the name instead of pointers, since a queued event can outlive
    // both the module and the library's text. If the id no longer leads to a module, the event is
    // dropped.
    const auto deliver = [module_id, name = std::string(view_of(event_name))](const OvLibParams* list) {
        if (OvLibModule* module = FindModuleById(module_id)) module->OnDispatchEvent(name, list);
    };
    if (!is_main_thread()) return post_to_main_thread(args, deliver);
    const CallFromLibrary call;
    deliver(args);
}

// Gives null both when nothing has been assigned and when the module is gone.
int OvLibModule::GetDelegate(MemberCall& call) {
    if (const OvLibModule* module = call.find_module()) {
        const auto assigned = module->delegates_.find(module->GetMemberName(call.member_index));
        if (assigned != module->delegates_.end()) return call.set_result(assigned->second);
    }
    return call.store_result(JS_NULL);
}

// Only a function is accepted. Assigning null throws and leaves the earlier function in place.
int OvLibModule::SetDelegate(MemberCall& call) {
    OvLibModule* module = call.find_module();
    if (!module) return 0;
    const std::string& name = module->GetMemberName(call.member_index);
    if (!script::is_function(call.context(), call.arg(0))) {
        script::throw_error(call.context(), "delegate:%s expect function type", name.c_str());
        return 0;
    }
    const auto tell_library = module->info_->pfun_set_delegate_;
    module->delegates_[name] = call.get_arg(0);
    // The library gets one shared callback plus the member's magic, which it hands back so that
    // StaticDelegateCallBack() can find the module and member. It is told after the function is
    // stored, so a call made from within this one already finds the delegate.
    if (tell_library) tell_library(name.c_str(), StaticDelegateCallBack, static_cast<uint32_t>(call.magic()));
    return 0;
}

// The returned pointer leads to a field of the module that the next delegate call overwrites, so
// the library has to read the result before then.
OvLibValue* OvLibModule::OnDelegateCallBack(uint32_t member_index, const OvLibParams* args) {
    // The library may be passing the last custom result back in.
    const ScriptVar previous_owner = std::move(delegate_result_owner_);
    const std::string& name = GetMemberName(member_index);
    const auto assigned = delegates_.find(name);
    ScriptVar outcome;
    JSContext* ctx = context();
    if (assigned == delegates_.end()) {
        log::error("OvLibModule::OnDelegateCallBack ERROR!!! CAN NOT FOUND DELEAGE un_index:%d",
                   member_index);
    } else if (!find_descriptor(info_->p_delegate_list, info_->n_delegate_count, name)) {
        log::error("OvLibModule::OnDelegateCallBack ERROR!!! CAN NOT FOUND DELEAGE un_index:%d str_name:%s",
                   member_index, name.c_str());
    } else {
        // A reference of its own keeps the function alive if the script assigns another one to the
        // delegate while it runs.
        const ScriptVar function = assigned->second;
        outcome = call_for_library(function, TransOvLibPramsToScriptValues(ctx, args, name_));
    }
    // When no function was called, `outcome` is still empty and the library receives a zeroed
    // value. `ctx` is the one read before the call, as the script may have unloaded the module.
    store_delegate_result(member_index, ctx, std::move(outcome));
    return &delegate_result_;
}

// Script may have called another delegate meanwhile, so the result is written last.
void OvLibModule::store_delegate_result(uint32_t member_index, JSContext* ctx, ScriptVar outcome) {
    const char* name = GetMemberName(member_index).c_str();
    OvLibValue result{};
    if (outcome.isException()) {
        const JSValue exception = script::get_exception(ctx);
        log::error("OvLibModule::OnDelegateCallBack ERROR or Exception On delegate:%s call un_index:%d ",
                   name, member_index);
        script::report_exception(ctx, exception);
    } else if (outcome.isValid() && !convert_untyped(ctx, outcome.value(), result)) {
        log::error(
            "OvLibModule::OnDelegateCallBack ERROR unkonw resoult type!!! CAN NOT FOUND DELEAGE "
            "un_index:%d str_name:%s",
            member_index, name);
    }
    // A custom result is a bare pointer into a script object. Holding that object until the next
    // delegate call keeps the pointer valid while the library uses it.
    if (result.un_type == LIB_TYPE_CUSTOM && result.p_data) delegate_result_owner_ = std::move(outcome);
    // The earlier result is replaced only here, after the arguments were converted, so a library
    // may pass its contents back in as arguments.
    km_loadlib::replace(delegate_result_, result);
}

OvLibValue* OvLibModule::StaticDelegateCallBack(uint32_t magic, OvLibParams* args) {
    // A call that waits in the queue must not reach whoever takes the magic in the meantime.
    const auto deliver = [magic, called_at = MagicTable::instance().now()](const OvLibParams* list) {
        // The time is noted when the library calls, before any queuing. If a call is noted at 7
        // and the magic is taken by a new member at 9, then 9 <= 7 fails and the call is dropped.
        const MagicTable::Member* member = MagicTable::instance().find(static_cast<uint16_t>(magic));
        OvLibModule* module =
            member && member->taken_at <= called_at ? FindModuleById(member->module_id) : nullptr;
        return module ? module->OnDelegateCallBack(member->index, list) : nullptr;
    };
    if (!is_main_thread()) {
        post_to_main_thread(args, deliver);
        // The caller does not wait for the main thread, so it gets no result, and what the script
        // function returns later is not passed on.
        return nullptr;
    }
    const CallFromLibrary call;
    return deliver(args);
}

}  // namespace orvane::loadlib
