/*
 * Feeds the script engine source text, compiled containers and damaged buffers, then checks the
 * value, the log line or the console output that comes back. Scripts run through the fixture's
 * window: eval and outcome evaluate code, run_frame lets jobs and rejection reports happen, and
 * take_errors hands over what was logged. take_errors empties the log as it reads it, so the order
 * of evaluation, frame and check matters. The console test also listens on a static signal and has
 * to disconnect from it.
 */
#include "core/script/evaluation.h"

#include "core/helper/codec/base64.h"
#include "core/script/H5DebugConsole.h"
#include "core/script/ScriptBuffer.h"
#include "unit/script/ScriptTest.h"

namespace orvane {

using Evaluation = ScriptTest;

TEST_F(Evaluation, RunsEveryFormOfBuffer) {
    const std::string container = compiled("6 * 7");
    // Overwrites the four magic bytes, so the wrapped forms below can give 42 only if unwrapping
    // ignores what stands there.
    const std::string without_magic = "????" + container.substr(4);
    // The trailer of ff bytes claims a length far beyond the container and must be ignored. The
    // last two buffers are plain source, one of them opening with a comment of over a mebibyte
    // before its 42.
    for (const std::string& buffer :
         {container, "CBJQ" + container.substr(4), "ORV2" + without_magic,
          "ORV1" + base64_encode(without_magic), container + "\xff\xff\xff\xffpext", std::string("6 * 7"),
          "/*" + std::string(1 << 20, '*') + "/ 42"}) {
        // Only eight characters go into the failure message, as one buffer is over a megabyte
        // long.
        EXPECT_EQ(window->state.eval(buffer, "a.js").toInt32(), 42) << buffer.substr(0, 8);
    }
    // An empty buffer is no error and gives undefined.
    EXPECT_TRUE(window->state.eval({}, "a.js").isUndefined());

    // LoadOnly hands back something callable without running it; the 42 appears when call runs the
    // code.
    const auto loaded = ScriptVar::adopt(
        ctx, eval_buffer(ctx, container, "a.js", script::EvalMode::LoadOnly, script::OnError::Report));
    EXPECT_EQ(loaded.call().toInt32(), 42);
}

TEST_F(Evaluation, RefusesDamagedContainers) {
    const std::string container = compiled("1");
    std::string version_two = container;
    // The byte after the four magic bytes is the version, so this gives the input[2] expected[1]
    // message below.
    version_two[4] = 2;
    const std::pair<std::string, const char*> cases[] = {
        {container.substr(0, 8), "TypeError: invalid jsbytecode!"},
        {version_two, "TypeError: unmatch version of jsbytecode! input[2] expected[1]"},
        {container.substr(0, 12), "TypeError: invalid ofbs data!"},
        {container.substr(0, container.size() / 2), "read after the end of the buffer"},
        {compiled("\n\nlet = = 1"), "(a.js:3)"},
    };
    for (const auto& [buffer, message] : cases) {
        EXPECT_TRUE(window->state.eval(buffer, "a.js").isException());
        // Matching exactly one message also shows that no case leaves a second line behind for the
        // next.
        EXPECT_THAT(take_errors(), ElementsAre(HasSubstr(message)));
    }
    EXPECT_THAT(window->error_flags, ElementsAre(false, false, true, true, true));
}

TEST(ScriptBuffer, IgnoresPayloadsAndTrailersThatDoNotFit) {
    using script::ScriptBuffer;
    // ORV1QUI= decodes to the two bytes AB, too few for a container, ORV1! is not base64, and QJB
    // lacks the fourth letter of QJBC.
    for (const char* bytes : {"ORV2", "ORV2abc", "ORV1QUI=", "ORV1AAAAAAAA", "ORV1!", "QJB", "text"}) {
        EXPECT_FALSE(ScriptBuffer::unwrap(bytes)) << bytes;
    }
    const auto record_size = [](char length) {
        // The footer is a little-endian 32-bit length followed by pext. Seven bytes stand before
        // it, so a length of 3 selects "map", while 8 would reach past the start and gives an
        // empty record.
        const std::string bytes = std::string("QJBCmap") + length + std::string(3, '\0') + "pext";
        return ScriptBuffer::unwrap(bytes)->source_map_record().size();
    };
    EXPECT_EQ(record_size(3), 3u);
    EXPECT_EQ(record_size(8), 0u);
}

TEST_F(Evaluation, DescribesThrownValuesAndLeavesNothingPending) {
    for (const char* code : {"throw {a: [1]}", "throw 5", "var o = {}; o.o = o; throw o", "throw Symbol()"}) {
        eval(code);
        // A second script runs straight after the throw, since an exception left pending would
        // spoil its result.
        EXPECT_EQ(outcome("check(1, {}); 'clean'"), "clean") << code;
    }
    // Thrown objects are logged as JSON. The cyclic object and the symbol have no such text, so
    // only the prefix and a space remain.
    EXPECT_THAT(take_errors(), ElementsAre(R"([jserr] {"a":[1]})", "[jserr] 5", "[jserr] ", "[jserr] "));
    EXPECT_EQ(outcome("(function deeper() { deeper() })()"), "InternalError: stack overflow");
}

TEST_F(Evaluation, AFailingErrorHandlerRunsTwiceAtMost) {
    // Throwing 'first' calls the handler, whose own 'again' calls it once more; the 'again' from
    // that second call is logged but not handed back to it. That makes three log lines and two
    // calls.
    eval("var seen = []; onerror = e => { seen.push(e.message); throw 'again' }; throw 'first'");
    EXPECT_EQ(outcome("seen.join()"), "first,again");
    EXPECT_THAT(take_errors(), ElementsAre("[jserr] first", "[jserr] again", "[jserr] again"));
    EXPECT_EQ(window->error_flags.size(), 2u);
}

TEST_F(Evaluation, ReportsEachUnhandledRejectionOnce) {
    // The catch is attached within the same script, before the frame that looks for unhandled
    // rejections, so 'handled' is not logged.
    eval("Promise.reject('one'); Promise.reject('handled').catch(() => {}); (async () => { throw 'two' })()");
    run_frame();
    run_frame();
    EXPECT_THAT(take_errors(), ElementsAre("[jserr] one", "[jserr] two"));

    // The handler rejects a new promise while 'now' is being reported. That rejection waits for a
    // later frame, which keeps one frame from reporting forever.
    eval("onerror = () => Promise.reject('next'); Promise.reject('now')");
    run_frame();
    EXPECT_THAT(take_errors(), ElementsAre("[jserr] now"));

    // onerror still rejects whenever it runs, yet with __ud deleted two frames log a single
    // 'next'.
    eval("delete globalThis.__ud");
    run_frame();
    run_frame();
    EXPECT_THAT(take_errors(), ElementsAre("[jserr] next"));
}

TEST_F(Evaluation, ReportsAFailedJobAndRunsTheRestNextTick) {
    // The failing job enters the queue ahead of the promise reaction, so the first frame stops at
    // it with ran still false and the next frame goes on.
    JS_EnqueueJob(
        ctx, [](JSContext* ctx, int, JSValueConst*) { return script::throw_error(ctx, "job"); }, 0, nullptr);
    eval("var ran = false; Promise.resolve().then(() => ran = true)");
    run_frame();
    EXPECT_THAT(take_errors(), ElementsAre(StartsWith("[jserr] Error: job")));
    EXPECT_EQ(outcome("check(); ran"), "false");
    run_frame();
    EXPECT_EQ(outcome("ran"), "true");
}

// Destructured parameters are stored straight into the function's locals; they must still bind as parameters
// do.
TEST_F(Evaluation, DestructuredParametersBindLikeOtherParameters) {
    // The getter case gives y,x because properties are read in the order of the pattern, not of
    // the object. Writing to a leaves arguments[0].a at 1, as the local is separate from the
    // property. The duplicate name sits inside eval so that its SyntaxError is thrown while the
    // case runs.
    expect_outcomes({
        {"(({ a, b }) => a + b)({ a: 1, b: 2 })", "3"},
        {"(({ a = 5, b } = { b: 1 }) => a + b)()", "6"},
        {"(({ c: { d }, e: [f, g = 3] }) => d + f + g)({ c: { d: 4 }, e: [2] })", "9"},
        {"(({ a }, b = a * 2) => b)({ a: 3 })", "6"},
        {"(({ a }) => { const read = () => a; a = 7; return read() })({ a: 1 })", "7"},
        {"(function ({ a }) { a = 2; return arguments[0].a })({ a: 1 })", "1"},
        {"(function ({ a }, b = eval('a + 1')) { return b })({ a: 1 })", "2"},
        {"(function ({ a }) { with ({ a: 5 }) {} var a; return a })({ a: 1 })", "1"},
        {"var order = []; (({ y, x }) => x + y)({ get x() { order.push('x'); return 1 }, "
         "get y() { order.push('y'); return 2 } }) + order.join()",
         "3y,x"},
        {"(({ a }) => a)(null)", "TypeError: cannot convert to object"},
        {"eval('(function ({ a }, a) {})')",
         "SyntaxError: duplicate argument names not allowed in this context"},
    });
}

TEST_F(Evaluation, ConsolePrintsAndAsserts) {
    int signalled = 0, found_pending = 0;
    const int connection = H5DebugConsole::sigConsole.connect([&](auto&, auto, auto) {
        ++signalled;
        // Looking for a pending exception takes it away, so one that is found is thrown again and
        // the script still sees it.
        if (const JSValue pending = script::get_exception(ctx); !script::is_null(pending)) {
            ++found_pending;
            script::throw_value(ctx, pending);
        }
    });
    expect_outcomes({
        {"console.log('a', 1, {}, '', []); console.info(); console.debug(1); console.warn(2); "
         "console.error(3)",
         "undefined"},
        {"console.log(Symbol())", "TypeError: cannot convert symbol to string"},
        {"console.log({ toString() { throw RangeError('first') } }, Symbol(), 2)", "RangeError: first"},
        {"console.assert(true); console.assert(0, 'x', 1)", "Error: Assertion failed: x 1"},
        {"console.assert()", "Error: Assertion failed: console.assert"},
        {"[console, typeof H5DebugConsole].join()", "[H5DebugConsole class],undefined"},
        {"console.enable_trace(1); (function f() { console.log('here') })(); console.enable_trace()",
         "undefined"},
    });
    // The signal is static and the lambda refers to locals of this test, so it must not stay
    // connected after they are gone.
    H5DebugConsole::sigConsole.disconnect(connection);
    // An empty string prints as nothing, hence the two spaces, while the empty array prints the
    // placeholder. Arguments that fail to convert do not stop the line from being printed, and the
    // first failure is the one thrown.
    EXPECT_THAT(console, ElementsAre("0 a 1 [object Object]  <can't convert>", "0 ", "1 1", "2 2", "3 3",
                                     "0 <can't convert>", "0 <can't convert> <can't convert> 2",
                                     "0 here\ttest.js:1 (f)"));
    // Five calls in the first case and one each for the symbol, the throwing toString and the
    // traced log; the asserts send no signal.
    EXPECT_EQ(signalled, 8);
    EXPECT_EQ(found_pending, 0);
}

}  // namespace orvane

namespace orvane {

// Script strings may hold surrogates without their partner, which UTF-8 has no form for.
TEST_F(Evaluation, TheLogReceivesLoneSurrogatesAsReplacementCharacters) {
    eval(R"(console.log('a\uD800b', '\uDFFF', '\uD83D\uDE00', '\uDE00\uD83D'))");
    // The literal is split before b because a hex escape takes in all hex digits that follow, and
    // b is one.
    EXPECT_THAT(console, ElementsAre("0 a\xEF\xBF\xBD"
                                     "b \xEF\xBF\xBD \xF0\x9F\x98\x80 \xEF\xBF\xBD\xEF\xBF\xBD"));
    eval(R"(Promise.reject('lost \uDBFF'))");
    run_frame();
    EXPECT_THAT(take_errors(), ElementsAre(HasSubstr("lost \xEF\xBF\xBD")));
}

}  // namespace orvane
