#include "core/script/CallStack.h"

#include "common/public/Profiler.h"
#include "core/script/native_function.h"

namespace orvane::script {

int CallStack::store_result(JSValue value) {
    free_value(context_, std::exchange(result_, value));
    return 1;
}

JSValue CallStack::run(NativeFunction function, Rethrow rethrow) {
    Profiler::leaveScript();
    const int results = function(*this);
    Profiler::enterScript();

    if (const JSValue pending = get_exception(context_); !is_null(pending)) {
        const bool passed_on =
            rethrow == Rethrow::Anything || is_exception(result_) || is_error(context_, pending);
        if (passed_on) return throw_value(context_, pending);
        free_value(context_, pending);
    }
    return results > 0 ? std::exchange(result_, JS_UNDEFINED) : JS_UNDEFINED;
}

int throw_not_implemented(CallStack& frame) {
    throw_error(frame.context(), "method not implemented");
    return 0;
}

void detail::define_getset(JSContext* ctx, JSValueConst object, const char* name, JSCFunctionMagic* getter,
                           JSCFunctionMagic* setter, int magic) {
    const auto function_for = [&](JSCFunctionMagic* native, int length) {
        return native ? JS_NewCFunctionMagic(ctx, native, "", length, JS_CFUNC_generic_magic, magic)
                      : JS_UNDEFINED;
    };
    const JSAtom atom = JS_NewAtom(ctx, name);
    JS_DefinePropertyGetSet(ctx, object, atom, function_for(getter, 0), function_for(setter, 1), 0);
    JS_FreeAtom(ctx, atom);
}

}  // namespace orvane::script
