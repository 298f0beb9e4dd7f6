// A QuickJS context without the binding layer, whose modules come from a table of sources.
#pragma once

#include <gmock/gmock.h>

#include <map>
#include <string>

#include "quickjs-libc.h"
#include "quickjs_ext.h"

// Gives each test its own runtime and context and turns JavaScript source into values or text.
// Source becomes a bytecode blob in compile, value_of evaluates it, and text_of converts the
// result or the pending exception to a string and releases it; run chains these steps. Imports
// come back through load_module, so a test fills modules before a script needs them.
class BareEngine : public testing::Test {
protected:
    BareEngine() {
        JS_SetModuleLoaderFunc(rt, nullptr, load_module, this);
        // Adds one when a promise is rejected without a handler and takes one off when a handler
        // arrives later.
        JS_SetHostPromiseRejectionTracker(
            rt,
            [](JSContext*, JSValue, JSValue, JS_BOOL handled, void* count) {
                *static_cast<int*>(count) += handled ? -1 : 1;
            },
            &unhandled_rejections);
        js_init_module_std(ctx, "std");
        js_init_module_os(ctx, "os");
    }
    ~BareEngine() override { close(); }

    // Clearing ctx makes a second call, such as the destructor's after an early close, do nothing.
    // The context goes before its runtime.
    void close() {
        if (!ctx) return;
        JS_FreeContext(std::exchange(ctx, nullptr));
        JS_FreeRuntime(rt);
    }

    static std::string compile(const std::string& source, bool is_module = false, uint32_t status = 0) {
        size_t size = 0;
        uint8_t* bytes = JS_PrecompileToBlob(&status, source.c_str(), source.size(), &size, is_module);
        const std::string blob(reinterpret_cast<char*>(bytes), size);
        free(bytes);
        return blob;
    }

    static const uint8_t* bytes_of(const std::string& blob) {
        return reinterpret_cast<const uint8_t*>(blob.data());
    }

    JSValue value_of(const std::string& source, const char* file = "main.js") {
        const std::string blob = compile(source);
        return JS_EvalBytecodeBlob(ctx, file, bytes_of(blob), blob.size());
    }

    // Consumes the value; for the exception marker, the text of what was thrown.
    std::string text_of(JSValue value) {
        if (JS_IsException(value)) value = JS_GetException(ctx);
        const char* text = JS_ToCString(ctx, value);
        const std::string result = text;
        JS_FreeCString(ctx, text);
        JS_FreeValue(ctx, value);
        return result;
    }

    std::string run(const std::string& source, const char* file = "main.js") {
        return text_of(value_of(source, file));
    }

    // Stays ahead of ctx, because members are initialised in declaration order and JS_NewContext
    // needs rt.
    JSRuntime* rt = JS_NewRuntime();
    JSContext* ctx = JS_NewContext(rt);
    std::map<std::string, std::string> modules;
    int unhandled_rejections = 0;

private:
    static JSModuleDef* load_module(JSContext* ctx, const char* name, void* self) {
        const auto& modules = static_cast<BareEngine*>(self)->modules;
        if (!modules.contains(name)) {
            JS_ThrowReferenceError(ctx, "no module %s", name);
            return nullptr;
        }
        const std::string blob = compile(modules.at(name), true);
        const JSValue module = JS_LoadBytecodeBlob(ctx, name, bytes_of(blob), blob.size());
        if (JS_IsException(module)) return nullptr;
        // The context's own module list keeps the definition alive, so the pointer remains valid
        // after this release.
        JS_FreeValue(ctx, module);
        return static_cast<JSModuleDef*>(JS_VALUE_GET_PTR(module));
    }
};
