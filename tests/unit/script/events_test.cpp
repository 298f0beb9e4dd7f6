/*
 * Dispatches events on Widget objects from script and from C++, checking who is called, in what
 * order, and what the event carries. The script function ping builds a new target for each case
 * and returns the dispatch result together with the calls, so cases do not affect one another.
 */
#include "unit/script/Widget.h"

namespace orvane {

class Events : public ScriptTest {
protected:
    // note makes a listener that records its name. ping empties calls, lets set_up register
    // listeners, then dispatches, so 'false:b,a' means the dispatch returned false and b ran
    // before a.
    Events() {
        eval(R"(
            var calls, note = name => () => calls.push(name), a = note('a'), b = note('b');
            function ping(set_up) {
                const target = new Widget();
                calls = [];
                set_up(target, listener => target.addEventListener('ping', listener));
                return target.ping() + ':' + calls;
            })");
    }
};

TEST_F(Events, CallsTheHandlerAndThenEveryListener) {
    // Removing a drops both of its registrations but leaves the same function in onping. Stopping
    // propagation turns the result to true without skipping the target's later listeners, and
    // listeners added during a dispatch wait for the next one.
    expect_outcomes({
        {"ping((t, add) => { add(a); add(5); add(a); t.onping = b })", "false:b,a,a"},
        {"ping((t, add) => { add(a); add(b); add(a); t.onping = a; t.removeEventListener('ping', a) })",
         "false:a,b"},
        {"ping((t, add) => { t.onping = a; t.onping = null; t.addEventListener('Ping', b) })", "false:"},
        {"ping((t, add) => { add(e => e.stopPropagation()); add(e => e.cancelBubble = 0); add(a) })",
         "true:a"},
        {"ping((t, add) => add(function (e) { calls.push(this === t, e === event, e.target === t, e.type) "
         "}))",
         "false:true,true,true,ping"},
        {"event", "null"},
        {"ping((t, add) => { add(() => { for (let i = 0; i < 50; i++) { add(b); t.addEventListener(i, b) } "
         "}); add(a) })",
         "false:a"},
    });
}

TEST_F(Events, AThrowingHandlerIsNamedAndDoesNotStopTheDispatch) {
    EXPECT_EQ(outcome("ping((t, add) => { t.onping = () => { throw new Error('boom') }; add(a) })"),
              "false:a");
    EXPECT_THAT(take_errors(),
                ElementsAre(testing::AllOf(StartsWith("[jserr] Error: boom\n"), HasSubstr("(onping:"))));
}

TEST_F(Events, AListenerMayDestroyTheTarget) {
    const auto root = make_object<Widget>();
    set_global("root", root);
    eval(R"(calls = [];
        root.grow();
        root.weakChild.onping = e => { root.clear(); globalThis.kept = e };
        root.weakChild.addEventListener('ping', a))");
    // The handler clears root during the dispatch, which destroys the child, so this pointer must
    // not be used afterwards. The kept event survives with a null target.
    Widget* child = root->children[0].get();
    child->dispatch_event("onping", *ElementEvent::create(child, "ping"));
    EXPECT_EQ(outcome("[calls, kept.type, kept.target === null].join()"), "a,ping,true");
}

TEST_F(Events, CarryPositionsAndFlags) {
    const auto target = make_object<Widget>();
    const auto event = ElementEvent::create(target.get(), "click", 30, 40);
    // clientX and clientY keep the 30 and 40 given at creation, while offsetX becomes 20 after
    // this call.
    event->set_position(0, 0);
    set_global("e", event);
    expect_outcomes({
        {"[e.clientX, e.clientY, e.offsetX].join()", "30,40,20"},
        {"e.initEvent('x', false, true); [e.type, e.isPropagationStopped(), e.defaultPrevented].join()",
         "x,true,"},
    });
    // Script sees no defaultPrevented, which joins as an empty field, so the flag is read from
    // C++. Leaving out the third argument of initEvent clears it again.
    EXPECT_TRUE(event->defaultPrevented());
    EXPECT_EQ(outcome("e.initEvent('y', true); e.cancelBubble"), "false");
    EXPECT_FALSE(event->defaultPrevented());
}

}  // namespace orvane
