/*
 * Checks what the binder shows to scripts: class chains and names, argument conversion, receiver
 * checks, the global object, and the C++ helpers that read and call script values. Most checks run
 * a snippet through expect_outcomes, which compares the text of its value or of what it throws.
 * Cases of one test share their globals, so their order matters. Tests with a second window open
 * it themselves and shut it down before the fixture ends the engine.
 */
#include "unit/script/Widget.h"

namespace orvane {

using Binding = ScriptTest;

// The text of an object is built from its __name, which instances carry as an own enumerable
// property, so a plain object without one reads as undefined. The whole text is cut to 127
// characters. A method's length counts its C++ parameters without the receiver: six for describe,
// one for append.
TEST_F(Binding, DefinesClassesWithTheirChainAndNames) {
    expect_outcomes({
        {"new Button() instanceof EventTarget", "true"},
        {"[new Button(), Button, Button.prototype].join()",
         "[Button object],[Button class],[Button proto object]"},
        {"Object.keys(new Button()).join()", "__name"},
        {"Widget.prototype.toString.call({})", "[undefined object]"},
        {"Widget.prototype.toString.call({__name: 'x'.repeat(200)}).length", "127"},
        {"[Widget.prototype.describe.length, Widget.prototype.append.length, Widget.length].join()", "6,1,2"},
        {"new EventTarget()", "TypeError: The Class is not allowed for New!!"},
        {"Widget()", "TypeError: must be called with new"},
    });
}

TEST_F(Binding, TwoWindowsEachDefineTheirOwnClassesWhenTheyFirstNeedThem) {
    ObjectPtr<TestWindow> other = open_window();
    const auto in_other = [&](const std::string& code) {
        return other->state.eval(compiled(code), "other.js").toString();
    };
    // One window names the parent first, the other meets the child first, and deletes a global.
    eval("Widget.prototype.mark = 'first'; delete globalThis.Button");
    // The mark is missing because each window has its own Widget.prototype, and the Button deleted
    // in the first window is still here. Reading Button alone must also set up Widget, its parent.
    EXPECT_EQ(in_other("var b = new Button(); [typeof b.mark, b instanceof Widget, typeof Button].join()"),
              "undefined,true,function");
    EXPECT_EQ(in_other("Object.getPrototypeOf(Button.prototype) === Widget.prototype"), "true");
    expect_outcomes({
        {"typeof Button", "undefined"},
        {"new Widget().mark", "first"},
    });
    other->state.shutdown();
    other.reset();
}

TEST_F(Binding, AnAliasIsItsOwnWindowsClassWhicheverNameIsReadFirst) {
    ObjectPtr<TestWindow> other = open_window();
    for (JSContext* each : {ctx, other->state.context()}) {
        script::declare_class_alias(each, "Gadget", *script::class_of<Widget>());
        script::declare_class_alias(each, "Knob", *script::class_of<Button>());
    }
    const auto in_other = [&](const std::string& code) {
        return other->state.eval(compiled(code), "other.js").toString();
    };
    // One window reads the aliases first, the other the classes' own names.
    eval("var gadget = Gadget, knob = Knob; Gadget.prototype.mark = 'first'");
    EXPECT_EQ(
        in_other("var widget = Widget; [Gadget === widget, Knob === Button, typeof Gadget.prototype.mark]"),
        "true,true,undefined");
    EXPECT_EQ(in_other("Object.getPrototypeOf(Knob.prototype) === Gadget.prototype"), "true");
    // The index difference of 1 shows that the aliases stay neighbours in the order of their
    // declaration, even after being read. They are plain writable properties: overwriting Knob or
    // deleting Gadget leaves the class under its own name.
    expect_outcomes({
        {"[gadget === Widget, knob === Button, new Knob() instanceof Gadget].join()", "true,true,true"},
        {"String(Gadget)", "[Widget class]"},
        {"var names = Object.getOwnPropertyNames(globalThis); names.indexOf('Knob') - "
         "names.indexOf('Gadget')",
         "1"},
        {"var d = Object.getOwnPropertyDescriptor(globalThis, 'Knob'); [d.writable, d.enumerable, "
         "d.configurable]",
         "true,true,true"},
        {"Knob = 1; delete globalThis.Gadget; [Knob, typeof Gadget, Widget === gadget].join()",
         "1,undefined,true"},
    });
    other->state.shutdown();
    other.reset();
}

TEST_F(Binding, ConvertsArgumentsAndReadsMissingOnesAsUndefined) {
    // A global var, so that the cases below work on the same widget and see what earlier ones
    // changed.
    eval("var w = new Widget()");
    // Conversion follows the C++ parameter type: '-3.9' is cut to -3, -1 wraps to 4294967295 as
    // unsigned, and the non-empty 'no' is true. A missing optional stays empty, which describe
    // prints as -1. The label counts six characters, since the zero inside doesn't end it. A value
    // that is no array is read as an empty list, hence the sum 0, and an object of another class
    // becomes null where a number throws.
    expect_outcomes({
        {"w.describe('-3.9', -1, '1.5', 'no', 12, 4)", R"((-3, 4294967295, 1.5, true, "12", 4))"},
        {"w.describe()", R"((0, 0, nan, false, "undefined", -1))"},
        {"w.third(1)", "undefined"},
        {"[Widget.sum([1, '2', 0.5]), Widget.sum('no array')].join()", "3.5,0"},
        {"w.label = 'caf\\u00e9\\0!'; w.label.length", "6"},
        {"w.height = 5; [w.width, w.height].join()", "10,5"},
        {"var b = new Button(); w.append(b) === b && w.children[0] === b", "true"},
        {"[w.append(null), w.append(), w.append({}), w.append(globalThis)].every(r => r === null)", "true"},
        {"w.append(3)", "Error: expect object"},
        {"w.label = Symbol()", "TypeError: cannot convert symbol to string"},
        // Typed members pass on errors only, raw ones whatever was thrown.
        {"w.label = {toString() { throw 'plain' }}; 'ignored'", "ignored"},
        {"w.third(0, 0, {toString() { throw 'plain' }})", "plain"},
        // check() converts its arguments in turn and ends with the first throw.
        {"var seen = [], part = (name, fails) => ({toString() { seen.push(name); if (fails) throw name }});"
         "check(part('a'), part('b', true), part('c', true))",
         "b"},
        {"seen.join()", "a,b"},
    });
}

TEST_F(Binding, NumbersAreIntegersOnlyWhenExact) {
    EXPECT_TRUE(ScriptVar(3.0).isInteger());
    // An int32 can't hold the sign of -0.0, and 2147483648 is one above its maximum.
    for (const double real : {-0.0, 0.5, 2147483648.0, -1e300, std::nan("")}) {
        EXPECT_FALSE(ScriptVar(real).isInteger()) << real;
    }
    EXPECT_EQ(ScriptVar(uint64_t{5'000'000'000}).toDouble(), 5e9);
    EXPECT_TRUE(ScriptVar::from(ctx, static_cast<const char*>(nullptr)).isUndefined());
}

TEST_F(Binding, ChecksTheRealClassOfThis) {
    // Taking the getter out of its descriptor lets the cases call it on any receiver.
    eval("var pressed = Object.getOwnPropertyDescriptor(Button.prototype, 'pressed').get");
    // The native class decides, and __name only supplies the wording. A Widget named 'Button'
    // therefore fails with "but got Button", while a Button named 'Renamed' passes. The last case
    // ends in a comma because isValid() returns undefined, which join() writes as nothing.
    expect_outcomes({
        {"pressed.call(new Button())", "false"},
        {"pressed.call(new Widget())", "Error: expect type Button, but got Widget or null"},
        {"Button.prototype.pressed", "Error: expect type Button, but got Button proto or null"},
        {"pressed.call(undefined)", "Error: expect type Button"},
        // A null receiver fails without a message.
        {"pressed.call(null)", "null"},
        {"pressed.call(Object.assign(new Widget(), {__name: 'Button'}))",
         "Error: expect type Button, but got Button or null"},
        {"pressed.call(Object.assign([1], {__name: 'Button'}))",
         "Error: expect type Button, but got Button or null"},
        {"pressed.call(Object.assign(new Button(), {__name: 'Renamed'}))", "false"},
        {"[isValid(new Widget()), isValid([1]), isValid(new Map()), isValid(1), isValid()].join()",
         "true,false,false,false,"},
    });
}

TEST_F(Binding, GlobalClassOwnsItsMembersAndIgnoresThis) {
    // windowId answers 7 even when called on {}, as it uses the window and not its receiver. The
    // global object's class has no constructor among the globals.
    expect_outcomes({
        {"[windowId(), windowId.call({}), globalThis.hasOwnProperty('onerror')].join()", "7,7,true"},
        {"[globalThis, globalThis instanceof EventTarget, typeof TestWindow].join()",
         "[TestWindow object],true,undefined"},
    });
}

TEST_F(Binding, ReadsBuffersAndProperties) {
    const ScriptVar view = eval("new Uint8Array([1, 2, 3, 4]).subarray(1, 3)");
    // The span covers the view and not the whole buffer: offset 1 and length 2 give 2 and 3. It
    // points into script memory, so view has to stay alive while it is read.
    const std::span<uint8_t> bytes = script::get_buffer_data(ctx, view.value());
    EXPECT_THAT(std::vector(bytes.begin(), bytes.end()), ElementsAre(2, 3));

    const ScriptVar object =
        eval("Object.defineProperty({b: 1, 0: 'x', [Symbol()]: 2}, 'hidden', {value: 3})");
    std::string seen;
    for (script::PropertyEnum property(ctx, object.value()); property.next();) {
        seen += property.name() + "=" + script::value_to_string(ctx, property.value()) + ";";
    }
    // Integer keys come before string keys whatever the order of writing. The symbol key and the
    // non-enumerable property are skipped.
    EXPECT_EQ(seen, "0=x;b=1;");
}

TEST_F(Binding, VariablesCallConstructAndReport) {
    // The first argument of call() becomes this, so the sum is 1 + 2 = 3, and adding the string
    // "3" gives "33".
    EXPECT_EQ(
        eval("(function (a, b) { return this.x + a + b })").call(eval("({x: 1})").value(), 2, "3").toString(),
        "33");
    // Array takes a single number as a length, so the result has two holes, which JSON writes as
    // null.
    JSValue length = script::new_int32(ctx, 2);
    EXPECT_EQ(eval("Array").doConstructor(1, &length).toJSON(), "[null,null]");
    EXPECT_EQ(ScriptVar::null(ctx).docall(JS_UNDEFINED, 0, nullptr).toString(), "Error: Function is invalid");

    ScriptVar thrower = eval("() => { throw 'up' }");
    // With reporting on, a throw is logged and the caller gets undefined. Both errors must be
    // taken below, or the fixture's destructor fails the test.
    EXPECT_TRUE(thrower.call().isUndefined());
    eval("5").call();
    EXPECT_THAT(take_errors(), ElementsAre("[jserr] up", "ScriptVar is not a function, can't be called"));

    thrower.setReportErrors(false);
    // With reporting off, nothing is logged; the caller gets the exception marker and has to fetch
    // the thrown value from the context.
    EXPECT_TRUE(thrower.call().isException());
    EXPECT_EQ(ScriptVar::adopt(ctx, script::get_exception(ctx)).toString(), "up");
}

}  // namespace orvane
