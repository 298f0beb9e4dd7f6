// The test harness of the pages in this folder. Tests run in order after "load" and report through the log,
// which run_page.py reads.
//
//   test(name, fn)                                  fn may be async
//   assertEqual(actual, expected, label)            arrays and plain objects by content, all else by identity
//   assertTrue(condition, label)
//   assertNear(actual, expected, tolerance, label)
//   assertThrows(fn, text)                          the error must contain `text`, when that is given
//   await frames(n)                                 until n whole frames have been updated and painted
//   await play(name)                                the lines of <page>.input from "wait-for play <name>" to
//                                                   "message played"
//   expectLog(text)                                 some log line must contain `text`, and may then be an error
//
// Frames are 1/60 s apart for animations; timers follow the real clock. In the default font every character is
// half the font size wide, and a line is the font size high.
(() => {
    // Pages are free to replace what the harness relies on.
    const log = console.log.bind(console);
    const nextTick = requestAnimationFrame.bind(globalThis);
    const report = (text) => log(`harness: ${text}`);

    const isData = (value) =>
        Array.isArray(value) ||
        ArrayBuffer.isView(value) ||
        (typeof value === "object" && value !== null && Object.getPrototypeOf(value) === Object.prototype &&
            value !== globalThis);

    function same(a, b) {
        if (a === b || Object.is(a, b)) return true;
        if (!isData(a) || !isData(b) || Object.getPrototypeOf(a) !== Object.getPrototypeOf(b)) return false;
        const keys = Object.keys(a);
        return a.length === b.length && keys.length === Object.keys(b).length &&
            keys.every((key) => key in b && same(a[key], b[key]));
    }

    function show(value, depth = 0) {
        if (typeof value === "string") return JSON.stringify(value);
        if (!isData(value) || depth > 4) return String(value) + (value && value.id ? `#${value.id}` : "");
        if ("length" in value) return `[${Array.from(value, (item) => show(item, depth + 1)).join(", ")}]`;
        return `{${Object.keys(value).map((key) => `${key}: ${show(value[key], depth + 1)}`).join(", ")}}`;
    }

    function check(condition, label, describe) {
        if (!condition) throw new Error((label === undefined ? "" : `${label}: `) + describe());
    }

    const tests = [];

    Object.assign(globalThis, {
        test(name, fn) {
            tests.push({ name, fn });
        },
        assertEqual(actual, expected, label) {
            check(same(actual, expected), label, () => `expected ${show(expected)}, got ${show(actual)}`);
        },
        assertTrue(condition, label) {
            check(condition, label, () => `expected a true value, got ${show(condition)}`);
        },
        assertNear(actual, expected, tolerance, label) {
            check(typeof actual === "number" && Math.abs(actual - expected) <= tolerance, label,
                () => `expected ${expected} +/- ${tolerance}, got ${show(actual)}`);
        },
        assertThrows(fn, text = "") {
            try {
                fn();
            } catch (error) {
                return check(String(error).includes(text), undefined,
                    () => `expected an error with ${show(text)}, got ${show(String(error))}`);
            }
            throw new Error(`expected an error with ${show(text)}, but nothing was thrown`);
        },
        // Script resumes at the start of a window's update, before that frame's style and layout; the frame
        // that is under way when this is called counts as the first.
        frames(count = 1) {
            return new Promise((resolve) => {
                const step = (left) => (left > 0 ? nextTick(() => step(left - 1)) : resolve());
                step(count);
            });
        },
        play(name) {
            return new Promise((resolve) => {
                external.addEventListener("message", function listener(event) {
                    if (event.data !== "played") return;
                    external.removeEventListener("message", listener);
                    resolve();
                });
                report(`play ${name}`);
            });
        },
        expectLog(text) {
            report(`expect ${text}`);
        },
    });

    const waitFrames = frames;

    async function runTests() {
        // "load" comes before the frame's layout, and does not wait for the page's remaining scripts.
        await waitFrames(2);
        if (tests.length === 0) report("FAILED the page has no tests");
        // The tests that the runner asked to leave out, as "#skip=" and a JSON array of names.
        const at = location.href.indexOf("#skip=");
        const skipped = at < 0 ? [] : JSON.parse(decodeURIComponent(location.href.slice(at + 6)));
        for (const { name, fn } of tests) {
            if (skipped.includes(name)) {
                report(`skipped ${name}`);
                continue;
            }
            try {
                await fn();
                report(`passed ${name}`);
            } catch (error) {
                report(`FAILED ${name}: ${error}\n${(error && error.stack) || ""}`.trimEnd());
            }
        }
        report("done");
    }

    let started = false;
    addEventListener("load", () => {
        if (!started) runTests();
        started = true;
    });
})();
