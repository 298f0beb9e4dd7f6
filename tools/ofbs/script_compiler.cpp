/*
 * Compiles scripts with QuickJS into a bytecode container and puts a four-letter mark in front
 * that tells the binary form from the Base64 one. A script with a syntax error still yields a
 * container, which then holds the error; it is read back to make a warning, and the caller goes
 * on. Only when there is no container at all is a `Failure` thrown.
 */
#include "script_compiler.h"

#include <cstdlib>
#include <memory>

#include "core/helper/codec/base64.h"
#include "quickjs_ext.h"

namespace ofbs {
namespace {

Warning describe_error_blob(const std::string& blob, int first_line) {
    // Declared before the context so that it is destroyed after it.
    const std::unique_ptr<JSRuntime, decltype(&JS_FreeRuntime)> runtime(JS_NewRuntime(), JS_FreeRuntime);
    const std::unique_ptr<JSContext, decltype(&JS_FreeContext)> context(JS_NewContext(runtime.get()),
                                                                        JS_FreeContext);
    JSContext* ctx = context.get();

    const JSValue record =
        JS_ReadBytecodeBlob(ctx, reinterpret_cast<const uint8_t*>(blob.data()), blob.size());
    const JSValue message = JS_GetPropertyStr(ctx, record, "message");
    const char* text = JS_ToCString(ctx, message);
    int32_t line = 0;
    JS_ToInt32(ctx, &line, JS_GetPropertyStr(ctx, record, "lineNumber"));
    Warning warning{first_line + line - 1, text ? text : "syntax error"};

    // The string and the values must be released while the context still lives.
    JS_FreeCString(ctx, text);
    JS_FreeValue(ctx, message);
    JS_FreeValue(ctx, record);
    return warning;
}

std::string compile_to_container(const Script& script, Warnings& warnings) {
    uint32_t failed = 0;
    size_t size = 0;
    const std::unique_ptr<uint8_t, decltype(&std::free)> bytes(
        JS_PrecompileToBlob(&failed, script.source.c_str(), script.source.size(), &size, script.is_module),
        std::free);
    if (!bytes) throw Failure("the script is too large or too deeply nested to be stored");

    // Built with its size, as bytecode may contain zero bytes.
    std::string container(reinterpret_cast<const char*>(bytes.get()), size);
    if (failed) warnings.push_back(describe_error_blob(container, script.first_line));
    return container;
}

}  // namespace

std::string compile_to_binary(const Script& script, Warnings& warnings) {
    return "ORV2" + compile_to_container(script, warnings);
}

// `DocumentWriter::compiled` knows this mark and does not compile such text again.
std::string compile_to_text(const Script& script, Warnings& warnings) {
    return "ORV1" + orvane::base64_encode(compile_to_container(script, warnings));
}

}  // namespace ofbs
