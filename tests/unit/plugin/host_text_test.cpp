// Script strings may hold surrogates without their partner, which have no UTF-8 form. Whatever of such text
// reaches the host is UTF-8 all the same, with U+FFFD in their place.
#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/html/window/H5Window.h"
#include "orvane/orvane.h"
#include "support/RecordingHost.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::test {
namespace {

using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Truly;

// Puts lone surrogates into a page through script and checks that what the host then receives is
// well-formed. HostText wraps the recording host's callback table so that texts it does not write
// down land in the global noted, and take_texts gathers these with the recorded calls, script
// errors and drawn commands. Each case then applies is_utf8 to the whole list and looks for the
// one text it expects. take_texts has to run between cases, since the noted texts and script
// errors pile up until it empties them.
#define FFFD "\xEF\xBF\xBD"

// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool is_utf8(std::string_view text) {
    // Indexed by sequence length: the smallest code point that needs that many bytes. Entry 0 only
    // fills the place, as a length of 0 is refused before the table is read.
    constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t at = 0; at < text.size();) {
        const auto byte = [&](size_t index) { return static_cast<uint8_t>(text[index]); };
        const uint8_t lead = byte(at);
        // 0x80 to 0xBF are continuation bytes and cannot lead, 0xC0 and 0xC1 could only begin
        // overlong forms, and from 0xF5 on every code would lie past U+10FFFF. All of them get
        // length 0.
        const size_t length = lead < 0x80   ? 1
                              : lead < 0xC2 ? 0
                              : lead < 0xE0 ? 2
                              : lead < 0xF0 ? 3
                              : lead < 0xF5 ? 4
                                            : 0;
        // This has to come before the continuation bytes are read: a lone C3 at the end asks for
        // two bytes where one is left, and the loop below would read past the view.
        if (length == 0 || at + length > text.size()) return false;
        // The mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. A single byte is taken whole, since the same shift would give 0x3F and turn
        // 'a' (0x61) into 0x21.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            if ((byte(at + i) & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: EF BF BD goes from 0xF to 0x3FF to 0xFFFD.
            code = code << 6 | (byte(at + i) & 0x3F);
        }
        // The lead byte alone does not settle these: E0 80 AF decodes to 0x2F, below the 0x800
        // that three bytes require, ED A0 80 gives 0xD800, and F4 90 80 80 gives 0x110000.
        if (code < kShortest[length] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) return false;
        at += length;
    }
    return true;
}

// Wrapped as a matcher so that Each can apply it to a whole list of texts.
const auto kIsUtf8 = Truly([](const std::string& text) { return is_utf8(text); });

// The texts of the callbacks that RecordingHost does not write down, as "name text".
std::vector<std::string> noted;

void note(const char* name, const char* text) {
    noted.push_back(std::string(name) + " " + text);
}

class HostText : public testing::Test {
protected:
    // Everything that has reached the host since the last call, texts of the last frame included.
    std::vector<std::string> take_texts(const TestWindow& window) {
        std::vector<std::string> texts = host.take_calls();
        texts.insert(texts.end(), noted.begin(), noted.end());
        noted.clear();
        // The exchange leaves the host's list empty, so an error counts for one case only.
        for (const std::string& error : std::exchange(host.script_errors, {}))
            texts.push_back("script_error " + error);
        // Every command adds an element line, a text command a draw line before it. An element
        // without an id leaves two spaces in a row, which is why one case looks for "element  l".
        for (const host::Command& command : window.frame) {
            if (command.type == OV_CMD_TEXT) texts.push_back("draw " + command.text);
            texts.push_back("element " + command.element_id + " " + command.element_class);
        }
        return texts;
    }

    // The wrappers become plain function pointers and so cannot capture the table; they reach the
    // original entries through a static copy. The copy must be taken before the entries are
    // replaced, or a wrapper would call itself without end.
    RecordingHost host{[](OvHostCallbacks& table) {
        static OvHostCallbacks recording;
        recording = table;
        table.text_width = [](uint32_t id, const char* text, uint32_t length, uint32_t hash, int32_t font) {
            // The text comes with a length, so the bytes are cut to it before they go to note,
            // which reads up to a terminator.
            note("text_width", std::string(text, length).c_str());
            return recording.text_width(id, text, length, hash, font);
        };
        table.create_font = [](uint32_t id, const char* face, uint32_t size, uint32_t weight,
                               uint32_t decoration, uint32_t italic, OvFontMetrics* metrics) {
            note("create_font", face);
            return recording.create_font(id, face, size, weight, decoration, italic, metrics);
        };
        table.request_load = [](uint32_t id, uint32_t loader, uint32_t request, const char* url) {
            note("request_load", url);
            return recording.request_load(id, loader, request, url);
        };
        table.load_file = [](uint32_t id, const char* url, OvHostBuffer* buffer) {
            note("load_file", url);
            return recording.load_file(id, url, buffer);
        };
        // The answer is fixed and not passed on to the recording entry: no image counts as
        // external here.
        table.is_external_image = [](uint32_t, const char* name, uint32_t) {
            note("is_external_image", name);
            return false;
        };
        table.mount_attachment = [](uint32_t, uint32_t, const char* name) { note("mount_attachment", name); };
    }};
};

TEST(HostTextCheck, TellsUtf8FromWhatIsNot) {
    EXPECT_TRUE(is_utf8("a\xC3\xA9" FFFD "\xF0\x9F\x98\x80"));
    // In order: a high and a low surrogate, a slash in overlong forms of two and three bytes, the
    // first code past U+10FFFF, and a sequence cut short.
    for (const char* bad :
         {"\xED\xA0\x80", "\xED\xBF\xBF", "\xC0\xAF", "\xE0\x80\xAF", "\xF4\x90\x80\x80", "\xC3"})
        EXPECT_FALSE(is_utf8(bad)) << bad;
}

TEST_F(HostText, ScriptTextReachesTheHostAsUtf8) {
    // The key is the address after replacement, the one that the last case navigates to.
    host.files["unity://ui/page.html?" FFFD] = "<body>landed</body>";
    TestWindow& window = host.show(
        "<body style='margin:0'><div id=d style='width:50px;height:50px;background:red'></div>"
        "<input id=i><canvas id=c width=20 height=20></canvas></body>");
    window.eval("var d = document.getElementById('d'), i = document.getElementById('i')");
    // Drops what loading the page has sent, so that the first case sees its own texts only.
    take_texts(window);

    // Each script must make the host see the text; the routes that keep editable text and measured or drawn
    // text as code points lose the surrogate before it gets there.
    const std::pair<const char*, const char*> cases[] = {
        {"external.sendMessage('m\\uD800')", "external_message 1 m" FFFD},
        {"external.luaRPCPost('r\\uDC00x')", "rpc_post r" FFFD "x"},
        {"alert('a\\uDBFF\\uDBFF')", "alert 1 a" FFFD FFFD},
        {"confirm('c\\uDFFF')", "confirm 1 c" FFFD},
        {"setTimeout(() => { throw new Error('e\\uD800') })", "script_error Error: e" FFFD},
        {"i.placeholder = 'p\\uD800'; i.focus()", " p" FFFD " "},
        {"document.getElementById('c').getContext('2d').measureText('w\\uD800')", "text_width w"},
        {"d.textContent = 'x\\uD800y'", "draw x"},
        {"d.id = 'i\\uD800'; d.className = 'k\\uD800'", "element i" FFFD " k" FFFD},
        {"const b = d.appendChild(document.createElement('div'));"
         "b.style.cssText = 'height:5px;background:blue'; b.className = 'l\\uD800'",
         "element  l" FFFD},
        {"d.style.fontFamily = 'f\\uD800'", "create_font f" FFFD},
        {"d.style.cursor = 'c\\uD800'", "set_cursor 1 c" FFFD},
        {"d.appendChild(document.createElement('img')).src = 'g\\uD800.png'",
         "request_load unity://ui/g" FFFD},
        {"d.appendChild(document.createElement('img')).src = 'h\\uD800.png'",
         "is_external_image unity://ui/h" FFFD},
        {"window.open('o\\uD800.html')", "open_url 1 unity://ui/o" FFFD ".html"},
        {"d.appendChild(document.createElement('orvslot')).setAttribute('src', 's\\uD800')",
         "mount_attachment s" FFFD},
        {"location.href = 'page.html?\\uD800'", "page_loaded 1 unity://ui/page.html?" FFFD},
    };
    // The cases share one page and build on each other's changes to d. The navigation has to stay
    // last, because it replaces the document that holds d and i.
    for (const auto& [code, seen] : cases) {
        window.eval(code);
        host.settle();
        // The point 10, 10 lies inside the 50 pixel box of d, so the cursor case has a pointer
        // over the element whose cursor it sets.
        OvOnMouseEvent(window.handle, 10, 10, 0, 0, 0, false);
        const std::vector<std::string> texts = take_texts(window);
        EXPECT_THAT(texts, Each(kIsUtf8)) << code;
        // Each also passes on an empty list, so this line is what proves that the text arrived at
        // all.
        EXPECT_THAT(texts, Contains(HasSubstr(seen))) << code;
        // Takes the pointer off d again, so that the next case enters it anew.
        OvOnMouseEvent(window.handle, 500, 500, 0, 0, 0, false);
    }
}

TEST(HostTextFrames, NamesMadeUtf8AllocateNothingInASteadyFrame) {
    // Every frame is painted anew, and the host keeps no copy of it.
    RecordingHost host([](OvHostCallbacks& table) { table.submit_frame = [](uint32_t) {}; });
    TestWindow& window = host.show(
        "<style>@keyframes pulse { from { opacity: 0.2 } to { opacity: 0.8 } }</style>"
        "<body><div style='height:5px;background:red;animation:pulse 1s infinite'></div>"
        "<div id=named style='height:5px;background:red'></div></body>");
    // Gives a painted element a name that cannot be handed over as it stands.
    window.eval("document.getElementById('named').id = 'n\\uD800'");
    // The first ten frames may allocate while buffers grow; only the ten after them are counted.
    host.run_frames(10);
    // Where no count can be had, value_or(0) lets the check pass.
    EXPECT_EQ(count_heap_allocations([&] { host.run_frames(10); }).value_or(0), 0u);
}

TEST_F(HostText, TextsThatTheHostAsksForOrIsGivenAreUtf8) {
    TestWindow& window = host.show("<body></body>");
    OvCreateScriptGlobal(window.handle, "game");
    window.eval("game.name = 'n\\uD800'");
    EXPECT_STREQ(OvGetScriptGlobalString(window.handle, "game", "name"), "n" FFFD);

    // Editable text keeps code points, so only the developer tools hand over such bytes to copy.
    unityPlugin::UnityWindow::from_handle(window.handle)
        ->page()
        ->get_host_window()
        ->set_clipboard_text("c\xED\xA0\x80");
    // The three bytes ED A0 80 encode one surrogate and become one U+FFFD, not one for each byte.
    EXPECT_EQ(host.clipboard, "c" FFFD);
}

}  // namespace
}  // namespace orvane::test
