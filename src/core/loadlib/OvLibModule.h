// One extension library in one script context: the native side of the object that loadlib() returns.
// The loader owns it, and whoever calls into it holds a LibraryCall.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/loadlib/lib_interface.h"
#include "core/script/CallStack.h"

namespace orvane::loadlib {

class OvLibModule : public TrackedAllocation {
public:
    OvLibModule(std::string name, std::string key, uint32_t id, const OvLibInfo& info, bool from_shared);
    ~OvLibModule();

    const std::string& name() const { return name_; }
    const std::string& key() const { return key_; }
    uint32_t id() const { return id_; }
    bool from_shared() const { return from_shared_; }
    // Both null once the module is reset.
    const OvLibInfo* info() const { return info_; }
    JSContext* context() const { return object_.context(); }

    // Makes the module object.
    script::ScriptVar RegistModuleMember(JSContext* ctx);
    script::ScriptVar GetModuleObject() const { return object_; }
    // True the first time only.
    bool begin_unloading() { return !std::exchange(unloading_, true); }
    // Cuts the module off from script. The library is told when `ctx` is the module's context.
    void Reset(JSContext* ctx);

    // Calls one of the library's context callbacks, if it has that one; true when it had.
    template <class Callback, class Argument>
    bool notify(Callback OvLibContextFuns::*slot, Argument argument) const {
        const OvLibContextFuns* callbacks = info_ ? info_->p_context_funs : nullptr;
        if (!callbacks || !(callbacks->*slot)) return false;
        (callbacks->*slot)(argument);
        return true;
    }

    // The entries that libraries call, on any thread.
    static void StaticDispatchEvent(uint32_t module_id, const char* event_name, OvLibParams* args);
    static OvLibValue* StaticDelegateCallBack(uint32_t magic, OvLibParams* args);

private:
    // A call of one of the module object's functions. Script may keep these after the module is gone.
    struct MemberCall : script::CallStack {
        using CallStack::CallStack;
        uint32_t module_id = 0;
        // Set by find_module().
        uint32_t member_index = 0;

        OvLibModule* find_module();
    };
    using MemberFunction = int (*)(MemberCall&);

    static OvLibModule* FindModuleById(uint32_t id);
    static const OvLibFunDesc* find_descriptor(const OvLibFunDesc* first, int32_t count,
                                               std::string_view name);

    uint16_t NewMemberMagic(std::string_view member_name);
    const std::string& GetMemberName(uint32_t index) const { return member_names_[index - 1]; }
    template <MemberFunction Function>
    JSValue new_member_function(JSContext* ctx, uint16_t magic) const;

    static int LibModuleFunCall(MemberCall& call);
    int CallFun(const std::string& function_name, script::CallStack& frame);

    // Checks the arguments of the two methods that take an event name and a listener. Null after throwing.
    static OvLibModule* check_listener_call(MemberCall& call, const char* method);
    static int AddListener(MemberCall& call);
    static int RemoveListener(MemberCall& call);
    static int RemoveAllListener(MemberCall& call);
    void OnDispatchEvent(std::string_view event_name, const OvLibParams* args);

    static int GetDelegate(MemberCall& call);
    static int SetDelegate(MemberCall& call);
    OvLibValue* OnDelegateCallBack(uint32_t member_index, const OvLibParams* args);
    void store_delegate_result(uint32_t member_index, JSContext* ctx, script::ScriptVar outcome);

    const std::string name_;
    const std::string key_;
    const uint32_t id_;
    const bool from_shared_;
    const OvLibInfo* info_;
    bool unloading_ = false;

    script::ScriptVar object_;
    std::vector<std::string> member_names_;  // Member indexes count from 1.
    std::vector<uint16_t> magics_;

    std::map<std::string, std::vector<script::ScriptVar>, std::less<>> listeners_;
    std::map<std::string, script::ScriptVar> delegates_;
    OvLibValue delegate_result_{};
    // The wrapper of a custom result, which would otherwise release the pointer before the library sees it.
    script::ScriptVar delegate_result_owner_;
};

}  // namespace orvane::loadlib
