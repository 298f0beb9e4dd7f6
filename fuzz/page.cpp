// A live page under random DOM, style and input operations, with frames in between. Each input starts from
// the same markup; what else a previous input left behind (timers, focus, scroll) is part of the test.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzHost.h"
#include "FuzzInput.h"

namespace {

using orvane::fuzz::FuzzInput;

// The body is empty because fuzz.reset() fills it. The transitions and the endless spin live in
// the head's own sheet, which a reset leaves alone, so any element given class a or b animates
// across frames.
constexpr std::string_view kPage = R"(<html><head><style>
.a { display: flex; padding: 4px; transition: width 0.1s, opacity 0.2s; }
.b { position: absolute; overflow: scroll; height: 40px; animation: spin 0.3s infinite; }
@keyframes spin { from { transform: rotate(0deg); } to { transform: rotate(360deg); } }
</style></head><body></body></html>)";

// pick(i) lists the nodes afresh on each call and wraps the index, so an index stays usable
// however the tree has changed: with 14 nodes, pick(15) gives the second. The body comes first, so
// the list is not empty. reset() removes the fuzz sheets one by one because they hang in the head,
// where assigning the body's innerHTML does not reach.
constexpr std::string_view kSetUp = R"(
globalThis.fuzz = {
  markup: '<div class="a" id="first"><span>text</span><input value="edit"/><textarea>area</textarea></div>' +
          '<div class="b"><p>long text to wrap and scroll</p><img src="unity://ui/missing.png"/></div>' +
          '<ul><li>one</li><li>two</li></ul><button>press</button><select><option>x</option></select>',
  nodes() { return [document.body, ...document.body.querySelectorAll('*')]; },
  pick(i) { const all = fuzz.nodes(); return all[i % all.length]; },
  reset() {
    for (const sheet of document.querySelectorAll('style.fuzz')) sheet.remove();
    document.body.innerHTML = fuzz.markup;
  },
};
)";

constexpr const char* kTags[] = {"div",    "span",  "p",  "img", "input",  "textarea",
                                 "button", "a",     "ul", "li",  "select", "option",
                                 "canvas", "label", "br", "h1",  "table",  "style"};
constexpr const char* kAttributes[] = {"class", "id",     "style",       "src",      "value",
                                       "type",  "hidden", "disabled",    "tabindex", "href",
                                       "width", "height", "placeholder", "dir"};
// These go unquoted after ".style.", so each has to be a plain script identifier: fontSize, not
// font-size.
constexpr const char* kProperties[] = {
    "width",         "height",       "display",       "position",       "left",
    "top",           "margin",       "padding",       "border",         "background",
    "color",         "fontSize",     "transform",     "opacity",        "overflow",
    "flexDirection", "flexGrow",     "zIndex",        "visibility",     "transition",
    "animation",     "lineHeight",   "textAlign",     "whiteSpace",     "backgroundImage",
    "boxShadow",     "borderRadius", "flexWrap",      "justifyContent", "alignItems",
    "font",          "textOverflow", "pointerEvents", "textShadow",     "maxWidth",
    "minHeight",     "bottom",       "right",         "filter",         "clipPath"};
// Values are not matched to properties, so many pairs make no sense, such as a colour for a width;
// refusing those is exercised too.
constexpr const char* kValues[] = {"0",
                                   "auto",
                                   "none",
                                   "10px",
                                   "50%",
                                   "-5em",
                                   "100vw",
                                   "calc(10px + 5%)",
                                   "block",
                                   "inline",
                                   "flex",
                                   "absolute",
                                   "fixed",
                                   "relative",
                                   "red",
                                   "#0f08",
                                   "rgba(1,2,3,0.5)",
                                   "rotate(45deg) scale(2)",
                                   "width 1s",
                                   "spin 1s",
                                   "1e9px",
                                   "inherit",
                                   "hidden",
                                   "scroll",
                                   "linear-gradient(red, blue)",
                                   "url(unity://ui/missing.png)",
                                   "column",
                                   "wrap",
                                   "center",
                                   "bold 12px serif",
                                   "ellipsis",
                                   "3px 3px 3px black",
                                   "nowrap",
                                   "-1"};

// A JavaScript string literal for any bytes, each read as a code point below 256.
std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (const char c : text) {
        // The cast matters where char is signed: 0xff would otherwise be negative, and so would
        // the index that the shift gives into kHex.
        const auto byte = static_cast<uint8_t>(c);
        // Only letters, digits and spaces pass as they are. Quotes, backslashes and line breaks
        // are escaped, so input text cannot end the literal and break the statement: a' becomes
        // 'a\x27'.
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            byte == ' ') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out + "'";
}

std::string value_of(FuzzInput& input) {
    return input.flag() ? quoted(input.pick(kValues)) : quoted(input.text(64));
}

// A statement of script, or empty when the operation went to the host's side.
std::string operation(FuzzInput& input, orvane::test::TestWindow& window) {
    // The node index is read ahead of the operation, also for operations that do not use it.
    // Moving this read changes what every existing input means. Once the input has run out, the
    // rest reads as zero, which is case 0 with the first tag: a div is appended.
    const std::string node = "fuzz.pick(" + std::to_string(input.below(4096)) + ")";
    // The modulus has to match the labels: 0 to 24, of which only 19 falls to the default. A new
    // case needs a larger modulus to be reached.
    switch (input.byte() % 25) {
        case 0: return node + ".appendChild(document.createElement(" + quoted(input.pick(kTags)) + "))";
        case 1:
            return "{ const p = " + node + "; p.insertBefore(document.createElement(" +
                   quoted(input.pick(kTags)) + "), p.firstChild); }";
        // The body stays in place, since pick() and reset() both work from document.body.
        case 2: return "{ const n = " + node + "; if (n !== document.body) n.remove(); }";
        case 3: return node + ".textContent = " + quoted(input.text(64));
        case 4: return node + ".innerHTML = " + quoted(input.text(256));
        case 5:
            return node + ".setAttribute(" + quoted(input.pick(kAttributes)) + ", " + value_of(input) + ")";
        case 6: return node + ".removeAttribute(" + quoted(input.pick(kAttributes)) + ")";
        case 7: return node + ".style." + input.pick(kProperties) + " = " + value_of(input);
        case 8:
            // The class name is what lets reset() find this sheet; without it the rules would pile
            // up from input to input.
            return "{ const s = document.createElement('style'); s.className = 'fuzz'; s.textContent = " +
                   quoted(input.text(256)) + "; document.head.appendChild(s); }";
        case 9: return node + ".className = " + quoted(input.flag() ? "a" : "b");
        case 10:
            return "{ const n = " + node +
                   "; n.focus && n.focus(); n.scrollTop = " + std::to_string(input.between(-100, 1000)) +
                   "; }";
        case 11:
            // The results are dropped. Asking for geometry and computed style makes the page
            // answer between frames, with earlier changes still pending.
            return "{ const n = " + node +
                   "; n.getBoundingClientRect(); getComputedStyle(n).width; n.offsetHeight; }";
        case 12:
            // contains() is also true for the node itself, so n is not appended to itself. An m
            // that is an ancestor of n passes this test, and the exception the DOM standard
            // demands there ends in the caller's catch.
            return "{ const n = " + node + "; const m = " + "fuzz.pick(" + std::to_string(input.below(4096)) +
                   "); if (!n.contains(m) && m !== document.body) n.appendChild(m); }";
        case 13: return node + ".cloneNode(true)";
        // Replaces the whole inline style at once, where case 7 sets a single property.
        case 20: return node + ".style.cssText = " + quoted(input.text(128));
        case 21: return node + ".value = " + quoted(input.text(64));
        case 22:
            // The delay is 0 to 49 ms, so the timer may fire several operations later, or during a
            // later input, when a reset has already taken n out of the page.
            return "{ const n = " + node + "; setTimeout(() => { if (n !== document.body) n.remove(); }, " +
                   std::to_string(input.below(50)) + "); }";
        case 23: return node + ".appendChild(document.createTextNode(" + quoted(input.text(64)) + "))";
        case 24: return node + ".dispatchEvent(new Event(" + quoted(input.flag() ? "click" : "input") + "))";
        // Runs one to four frames. The empty result tells the caller that there is nothing to
        // evaluate.
        case 14: orvane::fuzz::fuzz_host().run_frames(1 + input.below(4)); return {};
        case 15:
            // The ranges include both ends and reach 20 beyond each edge of the 800 by 600 window
            // that an input starts with, so some events land outside.
            OvOnMouseEvent(window.handle, input.between(-20, 820), input.between(-20, 620),
                           input.between(-3, 3), input.between(-3, 3), input.byte() & 3, input.flag());
            return {};
        case 16:
            // Touch ids run from 0 to 11, the same twelve that the end of each input cancels.
            OvOnTouchEvent(window.handle, input.between(-20, 820), input.between(-20, 620), input.below(12),
                           input.below(6));
            return {};
        case 17: OvOnKeyEvent(window.handle, input.below(300), input.byte(), input.flag()); return {};
        case 18: {
            // The copy supplies the terminating NUL that c_str() needs, which a view into the
            // input lacks. text() stops at a NUL, so none cuts the copy short.
            const std::string text(input.text(32));
            OvOnKeyBoardInput(window.handle, text.c_str(), input.flag(), input.flag(), input.flag());
            return {};
        }
        // Adding one keeps both sides at least 1.
        default: OvSetResolution(window.handle, 1 + input.below(1600), 1 + input.below(1200)); return {};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    test::TestWindow& window = fuzz::fuzz_window();
    // Runs once per process, on the first input; later inputs reuse the loaded page and its fuzz
    // object.
    static const bool loaded = [&] {
        window.load_html(kPage);
        window.eval(std::string(kSetUp));
        window.eval("fuzz.reset()");
        // Without the page compiler the window shows a page of its own, and nothing here would be tested.
        if (window.eval("document.querySelectorAll('textarea').length") != "1") {
            std::fprintf(stderr, "The page did not load: is ofbs built beside this program?\n");
            std::abort();
        }
        return true;
    }();
    (void)loaded;

    // Undoes a size left by an earlier input, so that the pointer ranges fit the window again.
    OvSetResolution(window.handle, 800, 600);
    window.eval("fuzz.reset()");
    FuzzInput input(data, size);
    // At most 64 operations run, and bytes beyond them go unread. Each operation takes at least
    // one byte, so a short input ends the loop sooner.
    for (int count = 0; count < 64 && !input.empty(); ++count) {
        const std::string statement = operation(input, window);
        // The try keeps an expected exception, such as a refused DOM call, from ending as an
        // uncaught script error.
        if (!statement.empty()) window.eval("try { " + statement + " } catch (e) {}");
    }
    // Lets go of whatever is still pressed, and lets the page settle.
    OvOnMouseEvent(window.handle, 0, 0, 0, 0, 3, false);
    // Every id is cancelled, pressed or not. The bound has to follow the id range in operation(),
    // or a touch would stay down into the next input.
    for (uint32_t touch = 0; touch < 12; ++touch)
        OvOnTouchEvent(window.handle, 0, 0, touch, OV_TOUCH_CANCELLED);
    fuzz::fuzz_host().run_frames(2);
    // Comes after the last frames, so that what they record is dropped as well.
    fuzz::forget_records();
    return 0;
}
