/*
 * Checks how long widgets live when C++ pointers, script wrappers and event listeners refer to one
 * another. Widget::alive counts the living objects, so each test drops some references, collects
 * or shuts the page down, and compares the count. Shutdown is also checked from the C++ side:
 * variables held there must end up empty instead of pointing into a dead context.
 */
#include "unit/script/Widget.h"

namespace orvane {

using Lifetime = ScriptTest;

TEST_F(Lifetime, ReleaseBreaksTheCycleWithoutTheCollector) {
    auto widget = make_object<Widget>();
    set_global("held", widget);
    widget.reset();
    EXPECT_EQ(outcome("isValid(held)"), "true");

    widget = make_object<Widget>();
    // The returned variable is dropped at once, so the wrapper has no other holder. The widget
    // then dies on reset without a collection, and the 1 that remains is the one in held.
    ScriptVar::from(ctx, widget);
    widget.reset();
    EXPECT_EQ(Widget::alive, 1);
}

TEST_F(Lifetime, DroppedTreesWhoseListenersPointBackAreCollected) {
    // The listeners are stored on native objects and capture wrappers of their own ancestors,
    // forming cycles that run through both sides. Reference counts alone would never free them.
    eval(R"(
        for (let i = 0; i < 500; i++) {
            const root = new Widget(), child = root.append(new Button()), leaf = child.append(new Widget());
            root.onping = () => [root, leaf];
            leaf.addEventListener('ping', () => [root, child]);
            leaf.grow();
            leaf.weakChild.onping = () => root;
        })");
    collect_garbage();
    EXPECT_EQ(Widget::alive, 0);
}

TEST_F(Lifetime, CollectionSparesWhatIsStillReachable) {
    const auto native = make_object<Widget>();
    set_global("native", native);
    eval(R"(
        var calls = [], root = new Widget(), orphan;
        {
            native.onping = () => calls.push('native');
            delete globalThis.native;
            const child = root.append(new Widget());
            child.expando = 'kept';
            child.onping = () => calls.push(child.expando);
            child.grow();
            child.weakChild.onping = () => calls.push('weak');
            orphan = new Widget().append(new Widget());
            orphan.onping = () => calls.push('orphan');
        })");
    // child is reachable only through the native tree, because its name ends with the block, yet
    // its expando must survive. The second collection shows that the first left everything intact.
    collect_garbage();
    collect_garbage();
    // The five are native, root, child, its weakChild and orphan; the unnamed parent of orphan is
    // gone.
    EXPECT_EQ(Widget::alive, 5);
    native->dispatch_event("onping", *ElementEvent::create(native.get(), "ping"));
    EXPECT_EQ(
        outcome("root.children[0].ping(); root.children[0].weakChild.ping(); orphan.ping(); calls.join()"),
        "native,kept,weak,orphan");
}

TEST_F(Lifetime, WeakAndPassingWrappersOutliveTheirObject) {
    auto widget = make_object<Widget>();
    // A wrapper made this way does not keep the widget alive, so after the reset it remains as an
    // object that fails its type check.
    set_global("passing", widget->to_js_object(ctx));
    widget.reset();
    expect_outcomes({
        {"passing.label", "Error: expect type Widget, but got Widget or null"},
        {"var root = new Widget(); root.grow(); var weak = root.weakChild; isValid(weak)", "true"},
        // The object dies while its own setter converts the argument.
        {"weak.label = {toString() { root.clear(); return 'x'.repeat(99) }}; isValid(weak)", "false"},
    });
}

TEST_F(Lifetime, ShutdownEmptiesEveryNativeHolder) {
    // Held from C++ as well, so it is the one widget left after shutdown, stripped of its wrapper
    // and listeners.
    const auto survivor = make_object<Widget>();
    set_global("survivor", survivor);
    const ScriptVar callback = eval(R"(
        var root = new Widget();
        root.append(survivor).addEventListener('ping', () => root);
        onerror = () => survivor;
        Promise.reject(root);
        Promise.resolve().then(() => root);
        () => root)");
    // Read before shutdown, since the id is needed afterwards to show that it no longer leads to a
    // state.
    const uint32_t id = script::get_context_id(ctx);
    EXPECT_EQ(script::ScriptState::from_context_id(id), &window->state);

    window->state.shutdown();
    EXPECT_EQ(Widget::alive, 1);
    EXPECT_FALSE(survivor->has_js_value());
    EXPECT_FALSE(survivor->has_listener("onping"));
    // The variable outlives its context. Calling or constructing through it then gives undefined.
    EXPECT_TRUE(callback.docall(JS_UNDEFINED, 0, nullptr).isUndefined());
    EXPECT_TRUE(callback.doConstructor(0, nullptr).isUndefined());
    EXPECT_EQ(script::ScriptState::from_context_id(id), nullptr);
}

TEST_F(Lifetime, MovedAndAssignedVariablesAreStillEmptiedAtShutdown) {
    std::vector<ScriptVar> held;
    // Growing the vector may relocate variables it already holds, which is one more kind of move
    // to cover.
    for (int index = 0; index < 4; ++index) held.push_back(eval("({})"));
    ScriptVar moved(std::move(held[1]));
    ScriptVar assigned;
    assigned = held[0];
    // Starts with a value, so the move assignment has something to replace, unlike the one into
    // taken_over.
    ScriptVar swapped = eval("[]");
    swapped = std::move(held[2]);
    ScriptVar taken_over;
    taken_over = std::move(held[3]);

    window->state.shutdown();
    // Shutdown has to reach sources and targets alike, wherever the value ended up.
    for (const ScriptVar* variable :
         {&held[0], &held[1], &held[2], &held[3], &moved, &assigned, &swapped, &taken_over}) {
        EXPECT_EQ(variable->context(), nullptr);
        EXPECT_TRUE(variable->isUndefined());
    }
}

TEST_F(Lifetime, TwoPagesShareAnObjectButNoValues) {
    const ObjectPtr<TestWindow> other = open_window();
    {
        // The block ends the C++ reference, leaving the two pages as the holders of the widget.
        const auto shared = make_object<Widget>();
        set_global("shared", shared);
        ScriptVar::globalObject(other->state.context()).setProperty("shared", shared);
    }
    eval("shared.onping = () => shared.label += 'a'");
    // The first page's handler adds a and the second page's listener adds b. The second page reads
    // onping as undefined because a handler is visible only to the page that set it.
    const std::string there = compiled(R"(
        shared.addEventListener('ping', function () { this.label += 'b' });
        shared.ping();
        shared.label + typeof shared.onping)");
    EXPECT_EQ(other->state.eval(there, "other.js").toString(), "abundefined");

    collect_garbage();
    // The other page has a runtime of its own, so it needs a collection of its own.
    JS_RunGC(other->state.runtime());
    other->state.shutdown();
    // With the other page gone its listener no longer runs, and ab gains just one more a.
    EXPECT_EQ(outcome("shared.ping(); shared.label"), "aba");
}

}  // namespace orvane
