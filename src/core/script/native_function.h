// Turns a C++ function into one that script can call, by reading its signature.
//
// A function is a member function, a free function or a lambda without captures. Each parameter takes the
// next script argument (conversions.h; a missing one is undefined), except these, which the call supplies:
//
//   T&           the receiver, for a free function or lambda that is a member of T's script class
//   JSContext*   the calling context
//   Magic        the number given when the function was bound, for rows of a table
//   CallStack&   the whole frame
//
// The return value becomes the result. Only a function that takes the frame and returns `int` is raw: it
// stores its result itself and returns the number of results.
#pragma once

#include <utility>

#include "core/script/CallStack.h"

namespace orvane::script {

struct Magic {
    int value;
};

namespace detail {

// Holds one converted argument until the call is over.
template <class P>
struct Parameter {
    static constexpr bool kFromScript = true;
    using Value = std::remove_cvref_t<P>;
    Value value;
    Parameter(CallStack& frame, int index) : value(frame.get<Value>(index)) {}
    Value&& get() { return std::move(value); }
};

template <>
struct Parameter<std::string_view> {
    static constexpr bool kFromScript = true;
    ScopedText text;
    Parameter(CallStack& frame, int index) : text(frame.context(), frame.arg(index)) {}
    std::string_view get() const { return text; }
};

template <>
struct Parameter<const char*> : Parameter<std::string_view> {
    using Parameter<std::string_view>::Parameter;
    const char* get() const { return text.c_str(); }
};

// A wrapper may be weak, so the call itself keeps an object argument alive.
template <class T>
struct Parameter<T*> : Parameter<ObjectPtr<std::remove_const_t<T>>> {
    using Parameter<ObjectPtr<std::remove_const_t<T>>>::Parameter;
    T* get() const { return this->value.get(); }
};

struct Supplied {
    static constexpr bool kFromScript = false;
    CallStack& frame;
    Supplied(CallStack& frame, int) : frame(frame) {}
};

template <>
struct Parameter<CallStack&> : Supplied {
    using Supplied::Supplied;
    CallStack& get() const { return frame; }
};

template <>
struct Parameter<JSContext*> : Supplied {
    using Supplied::Supplied;
    JSContext* get() const { return frame.context(); }
};

template <>
struct Parameter<Magic> : Supplied {
    using Supplied::Supplied;
    Magic get() const { return {frame.magic()}; }
};

template <class P>
concept ReceiverReference =
    std::is_reference_v<P> && std::is_base_of_v<ScriptBinding, std::remove_cvref_t<P>>;

template <ReceiverReference P>
struct Parameter<P> : Supplied {
    using Supplied::Supplied;
    P get() const { return static_cast<P>(*frame.receiver()); }
};

template <class R, class... P>
struct Signature {
    static constexpr int kArity = (0 + ... + Parameter<P>::kFromScript);
    static constexpr bool kRaw = std::is_same_v<R, int> && (std::is_same_v<P, CallStack&> || ...);
    static constexpr Rethrow kRethrow = kRaw ? Rethrow::Anything : Rethrow::ErrorsOnly;
    using Indices = std::index_sequence_for<P...>;

    // The script argument that feeds the parameter at `position`.
    template <size_t Position>
    static constexpr int kArgumentIndex = [] {
        constexpr bool from_script[] = {Parameter<P>::kFromScript..., false};
        int index = 0;
        for (size_t before = 0; before < Position; ++before) index += from_script[before];
        return index;
    }();

    // The result is converted while the arguments still live, so it may point into them.
    template <class Receiver, auto Function, size_t... I>
    static int call(CallStack& frame, std::index_sequence<I...>) {
        static_assert(((!ReceiverReference<P> || std::is_base_of_v<std::remove_cvref_t<P>, Receiver>)&&...),
                      "a reference parameter must be the receiver; take other objects by pointer");
        if constexpr (std::is_void_v<R>) {
            apply<Receiver, Function>(frame, Parameter<P>(frame, kArgumentIndex<I>).get()...);
            return 0;
        } else if constexpr (kRaw) {
            return apply<Receiver, Function>(frame, Parameter<P>(frame, kArgumentIndex<I>).get()...);
        } else {
            return frame.set_result(
                apply<Receiver, Function>(frame, Parameter<P>(frame, kArgumentIndex<I>).get()...));
        }
    }

    template <class Receiver, auto Function, class... Values>
    [[gnu::always_inline]] static R apply(CallStack& frame, Values&&... values) {
        if constexpr (std::is_member_function_pointer_v<decltype(Function)>) {
            return (static_cast<Receiver*>(frame.receiver())->*Function)(static_cast<Values&&>(values)...);
        } else {
            return Function(static_cast<Values&&>(values)...);
        }
    }
};

template <class R, class... P>
Signature<R, P...> signature_of(R (*)(P...));
template <class R, class C, class... P>
Signature<R, P...> signature_of(R (C::*)(P...));
template <class R, class C, class... P>
Signature<R, P...> signature_of(R (C::*)(P...) const);
template <class Lambda>
auto signature_of(Lambda) -> decltype(signature_of(&Lambda::operator()));

template <auto Function>
using SignatureOf = decltype(signature_of(Function));

// The NativeFunction for `Function`. Receiver is void when there is none.
template <class Receiver, auto Function>
int thunk(CallStack& frame) {
    using S = SignatureOf<Function>;
    return S::template call<Receiver, Function>(frame, typename S::Indices{});
}

template <auto Function>
JSValue trampoline(JSContext* ctx, JSValueConst this_value, int count, JSValueConst* arguments, int magic) {
    return CallStack(ctx, this_value, count, arguments, magic)
        .run(&thunk<void, Function>, SignatureOf<Function>::kRethrow);
}

void define_getset(JSContext* ctx, JSValueConst object, const char* name, JSCFunctionMagic* getter,
                   JSCFunctionMagic* setter, int magic);

}  // namespace detail

// A script function that belongs to no class. The engine keeps 16 signed bits of `magic`.
template <auto Function>
JSValue new_function(JSContext* ctx, int magic = 0, const char* name = "[c function]", int length = 0) {
    return JS_NewCFunctionMagic(ctx, &detail::trampoline<Function>, name, length, JS_CFUNC_generic_magic,
                                magic);
}

// Defines an accessor, neither enumerable nor configurable, on a plain object.
template <auto Getter, auto Setter = nullptr>
void define_property_getset(JSContext* ctx, JSValueConst object, const char* name, int magic = 0) {
    JSCFunctionMagic* setter = nullptr;
    if constexpr (!std::is_null_pointer_v<decltype(Setter)>) setter = &detail::trampoline<Setter>;
    detail::define_getset(ctx, object, name, &detail::trampoline<Getter>, setter, magic);
}

}  // namespace orvane::script
