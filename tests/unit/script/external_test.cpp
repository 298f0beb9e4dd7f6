/*
 * Drives the external object that scripts use to reach their host: messages, window settings,
 * buffers, compression, file digests and image preloading. The fixture publishes one
 * ScriptExternal as a global, and the test window records requests and images so that a test can
 * inspect them or settle an image when it chooses.
 */
#include <fstream>

#include "unit/script/ScriptTest.h"

namespace orvane {

class External : public ScriptTest {
protected:
    External() { set_global("external", external); }

    // Plays the part of a finished load by calling the image's own callback. The bounds check of
    // at makes a wrong index fail before the second, unchecked access.
    void settle_image(size_t index) { window->images.at(index).on_settled(*window->images[index].image); }

    const ObjectPtr<ScriptExternal> external = make_object<ScriptExternal>(window.get());
};

TEST_F(External, CarriesMessagesAndSettingsBothWays) {
    // Without an onmessage handler the message counts as not delivered.
    EXPECT_FALSE(external->deliver_message("unheard"));
    eval(R"(
        external.onmessage = e => {
            external.sendMessage([e.data, e.source === globalThis, e.target === external]);
            e.stopPropagation();
        };
        external.setWindowPass('yes');
        external.setWindowPriority('3');
        external.setWindowShareResource();
        external.useAtlas = 1)");
    EXPECT_TRUE(external->deliver_message("hello"));
    // Arguments are converted on the way: 'yes' becomes 1, the string '3' becomes 3 and a missing
    // argument becomes 0. The array is sent as its joined text.
    EXPECT_THAT(window->requests, ElementsAre("pass 1", "priority 3", "share 0", "hello,true,true"));
    EXPECT_TRUE(external->get_use_atlas());

    HtmlMgr::timeTick(0.5f);
    // The threshold is an integer, so 4.5 reads back as 4. A getter also works on an object that
    // inherits from external, but a plain {} is refused.
    expect_outcomes({
        {"external.dragShakeThreshold = 4.5; [external.dragShakeThreshold, external.id].join()", "4,7"},
        {"Object.create(external).frameTime", "0.5"},
        {"[external.changeFocusElement(globalThis), external.changeOverElement(globalThis)].join()",
         "true,false"},
        {"external.changeOverElement(null)", "false"},
        {"external.changeFocusElement(1)", "Error: expect object"},
        {"external.zip.call({}, 'text')", "Error: expect type ScriptExternal"},
    });
}

TEST_F(External, RunsBuffers) {
    const std::string code = compiled("var fromBuffer = 1; throw 'reported'");
    set_global("buffer", ScriptVar::newArrayBuffer(ctx, code.data(), code.size()));
    // The script throws after setting fromBuffer, yet doBuffer still returns true; the exception
    // goes to the log instead of the caller.
    expect_outcomes({
        {"[external.doBuffer(buffer, 'b.js'), fromBuffer].join()", "true,1"},
        {"external.doBuffer('var text = \"\\u4e2d\"', 't.js'); text.charCodeAt(0).toString(16)", "4e2d"},
        {"external.doBuffer(new ArrayBuffer(0), 'e.js')", "false"},
        {"external.doBuffer(5, 'n.js')", "Error: doBuffer fail, data is invalid: n.js"},
    });
    EXPECT_THAT(take_errors(), ElementsAre("[jserr] reported"));
}

TEST_F(External, ZipsAndUnzips) {
    eval("var text = bytes => String.fromCharCode(...new Uint8Array(bytes))");
    // The subarray starts at offset 1, so unzip must honour the view and not read the leading 0 of
    // its buffer. Unpacked data may be 1048576 bytes long, and one byte more gives null.
    expect_outcomes({
        {"text(external.unzip(external.zip('round trip')))", "round trip"},
        {"text(external.unzip(new Uint8Array([0, 120, 156, 75, 76, 74, 6, 0, 2, 77, 1, 39]).subarray(1)))",
         "abc"},
        {"external.unzip(external.zip(new ArrayBuffer(1 << 20))).byteLength", "1048576"},
        {"external.unzip(external.zip(new ArrayBuffer((1 << 20) + 1)))", "null"},
        {"[external.zip(1), external.zip({}), external.unzip('x'), external.unzip(new ArrayBuffer(9))]"
         ".every(result => result === null)",
         "true"},
    });
}

TEST_F(External, DigestsFilesOnAWorker) {
    const std::string path = testing::TempDir() + "orvane_external_digest.txt";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // worker opens the file.
    std::ofstream(path) << "abc";
    set_global("path", path);
    EXPECT_EQ(settled("external.getFileMd5(path)"), "900150983CD24FB0D6963F7D28E17F72");
    std::remove(path.c_str());
    // With the file gone the promise rejects, and it carries no reason.
    EXPECT_EQ(settled("external.getFileMd5(path)"), "rejected: undefined");
}

TEST_F(External, PreloadCallsBackOnceNothingIsPending) {
    eval(R"(
        var done = [], preload = (name, list) => external.preloadImage(list, () => done.push(name));
        preload('empty', []);
        preload('skipped', ['ready', 5, 'refused']);
        preload('loaded', ['a.png', 'ready', 'b.png']);
        preload('abandoned', ['c.png']);
        external.preloadImage([], () => { throw 'in callback' }))");
    // Nothing is called back during preloadImage itself, even for an empty list, so done is still
    // empty here. The callback may also be left out.
    EXPECT_EQ(outcome("[external.preloadImage(['d.png']), done].join('|')"), "|");
    run_frame();
    EXPECT_THAT(take_errors(), ElementsAre("[jserr] in callback"));

    settle_image(0);
    EXPECT_EQ(outcome("done.join()"), "empty,skipped");
    settle_image(1);
    // Settling the same image twice must not call back twice.
    settle_image(1);
    // Drops the waiting callbacks, so settling the next image no longer adds 'abandoned'.
    external->release_retained();
    settle_image(2);
    EXPECT_EQ(outcome("done.join()"), "empty,skipped,loaded");
}

}  // namespace orvane
