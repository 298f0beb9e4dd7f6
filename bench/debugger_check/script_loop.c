/* A script-only workload: calls, property access, arithmetic and closures, and no host calls. Built once on
 * our engine and once on the same engine without our additions, so that their instruction counts compare
 * what the debugger's check costs while it is off. */
#include <stdio.h>
#include <string.h>

#include "quickjs.h"

static const char kScript[] =
    "function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }\n"
    "let total = 0;\n"
    "const points = [];\n"
    "for (let i = 0; i < 20000; ++i) points.push({ x: i, y: i * 2 });\n"
    "for (let round = 0; round < 20; ++round) {\n"
    "    for (const p of points) total += p.x * 3 - p.y;\n"
    "    total += fib(15);\n"
    "    const add = (k) => (v) => v + k;\n"
    "    total = add(round)(total) % 1000003;\n"
    "}\n"
    "total;\n";

int main(void) {
    JSRuntime* runtime = JS_NewRuntime();
    JSContext* context = JS_NewContext(runtime);
    JSValue result = JS_Eval(context, kScript, strlen(kScript), "<bench>", JS_EVAL_TYPE_GLOBAL);
    int32_t total = 0;
    const int failed = JS_IsException(result) || JS_ToInt32(context, &total, result) < 0;
    printf("%s %d\n", failed ? "failed" : "total", total);
    JS_FreeValue(context, result);
    JS_FreeContext(context);
    JS_FreeRuntime(runtime);
    return failed;
}
