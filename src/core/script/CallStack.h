// The frame of one call from script into native code.
#pragma once

#include <string>

#include "core/script/ScriptVar.h"

namespace orvane::script {

class CallStack;

// Returns the number of results it stored, 0 or 1, and fails by leaving an exception pending.
using NativeFunction = int (*)(CallStack&);

// What becomes of an exception that is pending when a native function returns.
enum class Rethrow : uint8_t {
    Anything,
    ErrorsOnly,  // Other thrown values are dropped, and the call succeeds.
};

class CallStack {
public:
    CallStack(JSContext* ctx, JSValueConst this_value, int count, JSValueConst* arguments, int magic = 0)
        : context_(ctx), this_(this_value), arguments_(arguments), count_(count), magic_(magic) {}
    ~CallStack() { free_value(context_, result_); }
    CallStack(const CallStack&) = delete;
    CallStack& operator=(const CallStack&) = delete;

    JSContext* context() const { return context_; }
    JSValueConst this_value() const { return this_; }
    int magic() const { return magic_; }
    // For a member of a script class: the checked native object behind `this`, and the member's name.
    ScriptBinding* receiver() const { return receiver_; }
    const char* member_name() const { return member_name_; }
    void set_member(ScriptBinding* receiver, const char* name) {
        receiver_ = receiver;
        member_name_ = name;
    }

    // The number of arguments that script passed. Those beyond it read as undefined.
    int count() const { return count_; }
    // Borrowed.
    JSValueConst arg(int index) const { return index < count_ ? arguments_[index] : JS_UNDEFINED; }
    template <class T>
    T get(int index) const {
        return from_script<T>(context_, arg(index));
    }
    ScriptVar get_arg(int index) const { return get<ScriptVar>(index); }
    std::string get_string_arg(int index) const { return get<std::string>(index); }
    // Converts nothing: any other type gives the empty text.
    std::string get_arg_if_string(int index) const {
        return is_string(arg(index)) ? get_string_arg(index) : "";
    }
    float get_float_arg(int index) const { return get<float>(index); }
    bool get_bool_arg(int index) const { return get<bool>(index); }

    // Stores the result and returns 1: `return frame.set_result(text);`
    template <class T>
    int set_result(const T& value) {
        return store_result(to_script(context_, value));
    }
    // Consumes the value.
    int store_result(JSValue value);

    // Runs `function` outside the profiler's script zone and gives what the engine must be handed.
    JSValue run(NativeFunction function, Rethrow rethrow);

private:
    JSContext* context_;
    JSValueConst this_;
    JSValueConst* arguments_;
    int count_;
    int magic_;
    ScriptBinding* receiver_ = nullptr;
    const char* member_name_ = "";
    JSValue result_ = JS_UNDEFINED;
};

// The body of a method that exists in script only to refuse its caller: history's `replaceState`, `go`,
// `back` and `forward` (no list of earlier pages is kept) throw an Error "method not implemented", which
// pages test for.
int throw_not_implemented(CallStack& frame);

}  // namespace orvane::script
