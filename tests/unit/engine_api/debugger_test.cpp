#include <functional>
#include <thread>

#include "BareEngine.h"
#include "core/script/engine/debugger_transport.h"
#include "support/Sockets.h"

namespace {

namespace sockets = orvane::test::sockets;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The debug adapter's end of a real connection, run on a thread of its own.
class Adapter {
public:
    explicit Adapter(std::function<void(Adapter&)> conversation) {
        uint16_t port = 0;
        listener_ = sockets::listen_on_loopback(port);
        EXPECT_NE(listener_, sockets::none);
        address_ = "127.0.0.1:" + std::to_string(port);
        JS_DebuggerEnableRemote(1, address_.c_str());
        thread_ = std::jthread([this, conversation] {
            peer_ = sockets::accept(listener_);
            EXPECT_THAT(receive(), HasSubstr(R"("type":"StoppedEvent","reason":"entry")"));
            conversation(*this);
            sockets::close(peer_);
            sockets::close(listener_);
        });
    }

    void send(const std::string& json) {
        char header[16];
        snprintf(header, sizeof header, "%08zx\n", json.size());
        sockets::send_all(peer_, (header + json).data(), 9 + json.size());
    }

    std::string receive() {
        char header[10] = {};
        if (!sockets::receive_exactly(peer_, header, 9)) return "closed";
        std::string body(std::stoul(header, nullptr, 16), '\0');
        sockets::receive_exactly(peer_, body.data(), body.size());
        return body;
    }

    std::string ask(const std::string& command, const std::string& args = "{}") {
        send(R"({"type":"request","request":{"request_seq":7,"command":")" + command + R"(","args":)" + args +
             "}}");
        return receive();
    }

    // Resumes, and tells why and where execution stopped next, as "step f:3".
    std::string resume(const std::string& command) {
        EXPECT_EQ(ask(command), "{\"type\":\"response\",\"request_seq\":7}\n");
        const std::string reason = field(receive(), "\"reason\":\"");
        const std::string stack = ask("stackTrace");
        return reason + " " + field(stack, "\"functionName\":\"") + ":" + field(stack, "\"line\":");
    }

    static std::string field(const std::string& json, const std::string& key) {
        const std::string rest = json.substr(std::min(json.find(key), json.size() - key.size()) + key.size());
        return rest.substr(0, rest.find_first_of("\",}"));
    }

private:
    sockets::Socket listener_ = sockets::none;
    sockets::Socket peer_ = sockets::none;
    std::string address_;
    std::jthread thread_;
};

class Debugger : public BareEngine {
protected:
    Debugger() {
        JS_DebuggerSetConnector(orvane::script::JS_DebuggerConnect);
        JS_DebuggerResetHookState(ctx);
    }
    ~Debugger() override { JS_DebuggerEnableRemote(0, nullptr); }
};

TEST_F(Debugger, BreakpointsStepsVariablesAndEvaluation) {
    const char* source = R"(const make = (base) => ({ name: 'box', add(amount) {
        let sum = base + amount;
        const list = [10, 20, 30];
        sum = twice(sum);
        return sum + list.length;
    }});
    function twice(n) {
        let result = n * 2;
        return result;
    }
    globalThis.total = make(100).add(5);
    total)";
    Adapter adapter([](Adapter& a) {
        // The script starts at line 10 of its page.
        a.send(
            R"({"type":"breakpoints","breakpoints":{"name":"p.html?line=10","breakpoints":[{"line":13,"column":4}]}})");
        a.send("not json");
        a.send(R"({"type":"request","request":{"request_seq":8,"command":"unknown"}})");  // Gets no answer.
        EXPECT_EQ(a.resume("continue"), "breakpoint add:4");
        EXPECT_THAT(a.ask("stackTrace"), HasSubstr(R"("fileName":"p.html?line=10","line":4,"column":4)"));
        EXPECT_THAT(a.ask("scopes", R"({"frameId":1})"),
                    HasSubstr(R"({"name":"Closure","reference":6,"expensive":false})"));
        EXPECT_THAT(
            a.ask("variables", R"({"variablesReference":1})"),
            AllOf(HasSubstr(R"("name":"sum","value":"105","type":"integer")"), HasSubstr(R"("name":"this")"),
                  HasSubstr(
                      R"x("value":"Array (3)","indexedVariables":3,"type":"object","variablesReference":9)x"),
                  Not(HasSubstr("base"))));
        EXPECT_THAT(a.ask("variables", R"({"variablesReference":9,"filter":"indexed","start":1,"count":9})"),
                    AllOf(HasSubstr(R"("name":"0","value":"20")"), Not(HasSubstr(R"("name":"2")"))));
        EXPECT_THAT(a.ask("variables", R"({"variablesReference":2})"),
                    HasSubstr(R"("name":"base","value":"100")"));

        EXPECT_EQ(a.resume("stepIn"), "stepIn twice:7");
        EXPECT_EQ(a.resume("next"), "step twice:8");
        EXPECT_EQ(a.resume("next"), "step twice:9");
        EXPECT_THAT(a.ask("evaluate", R"x({"frameId":1,"expression":"this.name + (base + list[0])"})x"),
                    HasSubstr(R"("result":"box110")"));
        EXPECT_THAT(a.ask("evaluate", R"({"frameId":0,"expression":"nope"})"), HasSubstr("ReferenceError"));
        a.ask("evaluate", R"({"frameId":0,"expression":"result = 1000"})");
        EXPECT_THAT(a.resume("stepOut"), HasSubstr(" add:4"));
        EXPECT_EQ(a.resume("next"), "step add:5");
        a.ask("continue");
        EXPECT_EQ(a.receive(), "{\"type\":\"event\",\"event\":{\"type\":\"terminated\"}}\n");
    });
    EXPECT_EQ(run(source, "p.html?line=10"), "1003");
    close();
}

TEST_F(Debugger, AnExceptionSurvivesItsStopAndAVanishedAdapter) {
    Adapter adapter([](Adapter& a) {
        a.send(R"({"type":"stopOnException","stopOnException":true})");
        EXPECT_EQ(a.resume("continue"), "exception <eval>:2");
        a.ask("evaluate", R"({"frameId":0,"expression":"throw 1"})");
        EXPECT_THAT(a.ask("variables", R"({"variablesReference":1})"),
                    HasSubstr(R"("name":"<exception>","value":"mine")"));
    });
    EXPECT_EQ(run("let caught;\ntry { throw 'mine' } catch (e) { caught = e }\ncaught"), "mine");
    EXPECT_FALSE(JS_DebuggerIsConnected(ctx));
}

TEST_F(Debugger, ABusyLoopCanBePaused) {
    Adapter adapter([](Adapter& a) {
        a.send(R"({"type":"continue"})");
        a.ask("pause");
        EXPECT_THAT(a.receive(), HasSubstr(R"("reason":"pause")"));
        a.ask("evaluate", R"({"frameId":0,"expression":"done = true"})");
    });
    JS_SetExecGuard(rt, 0);
    EXPECT_EQ(run("var done = false; while (!done); done"), "true");
}

TEST_F(Debugger, AnAbsentAdapterLeavesTheGuardToEndAnEndlessLoop) {
    for (const char* invalid : {"localhost", "localhost:0"})
        EXPECT_EQ(orvane::script::JS_DebuggerConnect(ctx, invalid), -1);
    JS_DebuggerEnableRemote(1, "127.0.0.1:1");
    EXPECT_THAT(run("for (;;);"), HasSubstr("InternalError: js exec over time["));
}

using ScriptHooks = BareEngine;

TEST_F(ScriptHooks, AHookFollowsLinesAndReadsFrames) {
    EXPECT_EQ(run("typeof qjsMizelDebug"), "undefined");
    JS_DebuggerEnableHooks(ctx);
    run(R"(var seen = [], d = qjsMizelDebug;
        d.setHook(function hookDelegate(stack, info) {
            if (stack[0].functionName != 'f') return;
            seen.push([stack[0].line, info.cStackDiffValue, JSON.stringify([d.getLocal(0), d.getUpvalue(0)]),
                       d.evaluateOnCallFrame(0, 'a + up')].join(' '));
            throw 'ignored';
        });
        var f = (up => function f(a) { 'use strict'; let b;
            b = a + up;
            return b;
        })(5);)");
    EXPECT_EQ(run("d.setHookState(2); f(1); d.setHookState(0); seen.slice(1).join('|')"),
              R"(9 0 [{"a":1},{"up":5}] 6|10 0 [{"a":1,"b":6},{"up":5}] 6)");
    EXPECT_EQ(run("seen = []; d.setHookState(1); f(1); d.setHookState(0); seen.length"), "1");
}

TEST_F(ScriptHooks, DelegatesHearOfModulesAndJobs) {
    JS_DebuggerEnableHooks(ctx);
    modules["lib"] = "";
    run("import 'lib'", "early.js");
    run(R"(var seen = [], d = qjsMizelDebug;
        seen.push(d.setScriptParsedDelegate(name => seen.push(name)));
        d.setEnqueueAsyncJobDelegate((job, stack) => seen.push(stack[0].functionName));
        d.setExecutePendingAsyncJobDelegate((job, phase) => seen.push('phase' + phase));
        Promise.resolve().then(() => seen.push('job')))");
    JSContext* ran;
    JS_ExecutePendingJob(rt, &ran);
    EXPECT_EQ(run("seen"), "early.js,lib,0,(native),phase0,job,phase1");
}

}  // namespace
