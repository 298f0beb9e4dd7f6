/*
 * Exercises the engine through its C API and through small scripts, from the function table and
 * object slots to profiling, source locations, bytecode blobs and module loading. The three suite
 * names are aliases of one fixture, so each test starts with a new runtime and an empty module
 * table. Checks on text go through run or text_of, which also turn a thrown error into its
 * message.
 */
#include "BareEngine.h"
#include "orvane/script_table.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Additions = BareEngine;
using Blobs = BareEngine;
using Modules = BareEngine;

TEST_F(Additions, TableEntriesKeepTheirPlacesAndContracts) {
    void* const* table = Ov_GetQJSFunctionTable_V04();
    // A lookup by index carries no name or type, so an entry that moved would be called as a
    // different function without a compile error.
    const std::pair<int, void*> pinned[] = {
        {0, (void*)JS_NewRuntime},         {110, (void*)JS_NewProxy}, {139, (void*)JS_Call},
        {212, (void*)JS_EvalBytecodeBlob}, {241, (void*)JS_SetLacks}, {247, (void*)JS_DebuggerEnableRemote},
        {262, (void*)JS_IsWideString}};
    for (const auto& [index, function] : pinned) EXPECT_EQ(table[index], function) << index;

    const auto set_property =
        reinterpret_cast<int (*)(JSContext*, JSValue, JSAtom, JSValue, int)>(table[126]);
    const JSValue global = JS_GetGlobalObject(ctx);
    const JSAtom name = JS_NewAtom(ctx, "answer");
    EXPECT_EQ(set_property(ctx, global, name, JS_NewInt32(ctx, 42), JS_PROP_THROW), 1);
    JS_FreeAtom(ctx, name);
    JS_FreeValue(ctx, global);
    EXPECT_EQ(run("answer"), "42");
}

TEST_F(Additions, ObjectSlotsLeaveTheObjectIntactAndTagsReportItsEnd) {
    // The hooks are plain function pointers and cannot capture, so the list they fill is static.
    // Adding 100 in the second hook tells them apart: tag 2 arrives as 102.
    static std::vector<uint32_t> freed;
    JS_SetObjectFreeHook1(rt, [](JSRuntime*, uint32_t tag) { freed.push_back(tag); });
    JS_SetObjectFreeHook2(rt, [](JSRuntime*, uint32_t tag) { freed.push_back(100 + tag); });
    const JSValue array = value_of("[1, 2]");
    JS_SetOpaqueAt(array, 3, this);
    JS_SetOpaqueAt(array, 4, this);
    JS_SetObjectTag2(array, 2);
    JS_SetObjectTag1(array, 1);
    EXPECT_EQ(JS_GetOpaqueAt(array, 3), this);
    EXPECT_EQ(JS_GetOpaqueAt(array, 2), nullptr);
    EXPECT_EQ(JS_GetOpaqueAt(array, 4), nullptr);
    // text_of drops the last reference, so both hooks run here. The tags were set in the order 2,
    // 1, yet the first hook reports first.
    EXPECT_EQ(text_of(array), "1,2");
    EXPECT_THAT(freed, ElementsAre(1, 102));
}

TEST_F(Additions, CollectionsViewsAndStrings) {
    const JSValue set = JS_NewSet(ctx);
    JS_FreeValue(ctx, JS_SetAdd(ctx, set, JS_NewInt32(ctx, 1)));
    EXPECT_EQ(text_of(JS_SetLacks(ctx, set, JS_NewInt32(ctx, 1))), "false");
    EXPECT_EQ(text_of(JS_SetLacks(ctx, set, JS_NewInt32(ctx, 2))), "true");
    EXPECT_THAT(text_of(JS_MapGet(ctx, set, JS_NULL)), HasSubstr("TypeError"));
    EXPECT_EQ(text_of(JS_GetArrayBufferViewBuffer(ctx, set)), "TypeError: not a ArrayBufferView");
    JS_FreeValue(ctx, set);

    const JSValue view = value_of("new Float32Array(new ArrayBuffer(32), 8, 3)");
    size_t info[3];
    ASSERT_TRUE(JS_GetArrayBufferViewInfo(ctx, view, &info[0], &info[1], &info[2]));
    // Byte offset 8, then 3 elements of 4 bytes making 12, then the element size 4.
    EXPECT_THAT(info, ElementsAre(8, 12, 4));
    const JSValue buffer = JS_GetArrayBufferViewBuffer(ctx, view);
    JS_DetachArrayBuffer(ctx, buffer);
    EXPECT_FALSE(JS_GetArrayBufferViewInfo(ctx, view, nullptr, nullptr, nullptr));
    JS_FreeValue(ctx, buffer);
    JS_FreeValue(ctx, view);

    // An é takes one byte here, so those strings measure 10 bytes without being ASCII; it sits at
    // index 2 and then 9 to cover an early and a late position. Three Chinese characters take two
    // bytes each, giving 6, and a number yields null and -1.
    for (const auto& [source, ascii, bytes] : {std::tuple{"'0123456789'", true, 10},
                                               {"'01é3456789'", false, 10},
                                               {"'012345678é'", false, 10},
                                               {"'中文字'", false, 6},
                                               {"7", false, -1}}) {
        const JSValue value = value_of(source);
        EXPECT_EQ(JS_GetStringAsciiData(ctx, value) != nullptr, ascii) << source;
        EXPECT_EQ(JS_GetStringByteLength(value), bytes) << source;
        JS_FreeValue(ctx, value);
    }
}

TEST_F(Additions, ProfileHookSeesBalancedCalls) {
    std::vector<std::string> seen;
    const auto hook = [](JSContext*, JSDebug* record) {
        const bool entered = record->event == JS_PROFILE_ENTER;
        static_cast<std::vector<std::string>*>(record->opaque)
            ->push_back(entered ? record->function_name : "end");
    };
    JS_SetProfileHook(ctx, hook, 0, 0, &seen);
    run("function* g() { yield 1; throw 2 } const f = () => [...g()]; try { f() } catch {}");
    // The hook must be gone before seen goes out of scope, since the fixture closes the engine
    // after the test body.
    JS_SetProfileHook(ctx, nullptr, 0, 0, nullptr);
    // g is entered three times: for the call that creates the generator, the step that yields 1
    // and the step that throws 2. The throw still produces end events for g and f, and the last
    // one closes <eval>.
    EXPECT_THAT(seen, ElementsAre("<eval>", "f", "g", "end", "g", "end", "g", "end", "end", "end"));
}

TEST_F(Additions, DeepJsonThrowsAndOneLineFunctionsHaveALine) {
    EXPECT_EQ(run("let a = []; for (let i = 0; i < 20000; i++) a = [a]; JSON.stringify(a)"),
              "InternalError: stack overflow");
    EXPECT_THAT(run("\n\nfunction f() { return new Error().stack }\nf()"), HasSubstr("at f (main.js:3)"));
}

TEST_F(Additions, CurrentLocationNamesTheCallingScript) {
    const auto where = [](JSContext* ctx, JSValueConst, int, JSValueConst*) {
        char* location = JS_GetCurrentLocation(ctx);
        const JSValue text = JS_NewString(ctx, location);
        js_free(ctx, location);
        return text;
    };
    const JSValue global = JS_GetGlobalObject(ctx);
    JS_SetPropertyStr(ctx, global, "where", JS_NewCFunction(ctx, where, "where", 0));
    JS_FreeValue(ctx, global);
    // Only a bare name gets the script suffix.
    const std::pair<const char*, const char*> files[] = {
        {"main", "main.js:3 (f)"},
        {"main.js", "main.js:3 (f)"},
        {"page.html", "page.html:3 (f)"},
        {"page.html?line=2&tag=script", "page.html?line=2&tag=script:3 (f)"},
        {"<input>", "<input>:3 (f)"},
    };
    for (const auto& [file, expected] : files) {
        EXPECT_EQ(run("\n\nfunction f() { return where() }\nf()", file), expected) << file;
    }
    EXPECT_EQ(run("where()"), "main.js:1 (<eval>)");
    char* outside_script = JS_GetCurrentLocation(ctx);
    EXPECT_STREQ(outside_script, "<none>:-1 ()");
    js_free(ctx, outside_script);
}

TEST_F(Additions, StdModulesLeaveTheHostsOpaqueSlotAlone) {
    char host_data = 0;
    JS_SetRuntimeOpaque(rt, &host_data);
    modules["lib"] = "export const n = 5";
    // dofile finds lib through the modules map. The timer is still pending when the fixture
    // closes, as nothing here runs an event loop.
    run("import * as std from 'std'; import * as os from 'os'; os.setTimeout(() => {}, 1);"
        "globalThis.result = [std.evalScript('1 + 1'), std.dofile('lib').n, std.overtimecheck()]");
    EXPECT_EQ(run("result"), "2,5,1");
    EXPECT_EQ(JS_GetRuntimeOpaque(rt), &host_data);
}

TEST_F(Blobs, DamagedContainersAndErrorRecordsThrow) {
    const std::string good = compile("6 * 7");
    ASSERT_EQ(good.substr(0, 12), std::string("QJBC\1\0\0\0\14\0\0\0", 12));
    // Reversing the first four bytes still gives a blob that runs. Eleven bytes fail the header
    // check, while twelve pass it and fail on the absent body. The last two blobs carry an error
    // instead of code, thrown on evaluation under the name a.js; its line comes from the source,
    // or with status 1 from the message text.
    const std::pair<std::string, std::string> cases[] = {
        {"CBJQ" + good.substr(4), "42"},
        {"XJBC" + good.substr(4), "TypeError: invalid jsbytecode!\n"},
        {good.substr(0, 11), "TypeError: invalid jsbytecode!\n"},
        {good.substr(0, 12), "TypeError: invalid ofbs data!\n"},
        {"QJBC\2" + good.substr(5), "TypeError: unmatch version of jsbytecode! input[2] expected[1]\n"},
        {compile("\n\nlet = ;"), " (a.js:3)"},
        {compile("at <source>:12: bad", false, 1), "InternalError: at <source>:12: bad (a.js:12)"},
    };
    for (const auto& [blob, expected] : cases) {
        EXPECT_THAT(text_of(JS_EvalBytecodeBlob(ctx, "a.js", bytes_of(blob), blob.size())),
                    HasSubstr(expected));
    }
    // Length 12 is covered above, so the cuts run from 13 to one byte short of the whole.
    for (size_t size = 13; size < good.size(); ++size) {
        const std::string cut = good.substr(0, size);
        EXPECT_THAT(text_of(JS_EvalBytecodeBlob(ctx, "a.js", bytes_of(cut), size)), HasSubstr("Error"))
            << size;
    }
}

TEST_F(Modules, AThrowIsOneExceptionAndNoRejection) {
    modules["bad"] = "throw new Error('boom')";
    EXPECT_EQ(run("import 'bad'"), "Error: boom");
    EXPECT_EQ(unhandled_rejections, 0);
}

TEST_F(Modules, AFailedImportInACycleCanBeTriedAgain) {
    modules["a"] = "import 'b'; import {n} from 'late'; globalThis.n = n";
    modules["b"] = "import 'a'";
    EXPECT_EQ(run("import 'a'", "first.js"), "ReferenceError: no module late");
    // Entering the cycle from b must fail the same way: a module left half loaded by the first
    // attempt could hide the missing import.
    EXPECT_EQ(run("import 'b'", "second.js"), "ReferenceError: no module late");
    modules["late"] = "export const n = 3";
    EXPECT_EQ(run("import 'b'", "third.js"), "undefined");
    EXPECT_EQ(run("n"), "3");
}

TEST_F(Modules, ALoadThatDoesNotLinkIsDiscarded) {
    modules["a"] = "import {missing} from 'b'";
    modules["b"] = "export const present = 1";
    EXPECT_EQ(JS_LoadModuleSync(ctx, nullptr, "a"), nullptr);
    // Passing the exception marker makes text_of fetch the error that the failed load left
    // pending.
    EXPECT_THAT(text_of(JS_EXCEPTION), HasSubstr("missing"));
    EXPECT_FALSE(JS_UnloadModule(ctx, "a"));
}

}  // namespace
