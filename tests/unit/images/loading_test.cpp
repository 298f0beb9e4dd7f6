// What a host sees of images, Lottie animations and slots.
#include <gmock/gmock.h>
#include <rlottie.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "common/public/km_alloc.h"
#include "common/public/string_util.h"
#include "core/helper/image/LottieAnimator.h"
#include "core/helper/tasks/AsynQueue.h"
#include "core/html/document/H5Document.h"
#include "core/html/media/H5ElementImage.h"
#include "core/html/window/H5Window.h"
#include "fixtures.h"
#include "support/Environment.h"
#include "support/Patterns.h"
#include "support/RecordingHost.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

void note_call(const std::string& call) {
    RecordingHost::current().calls.push_back(call);
}

class Images : public testing::Test {
protected:
    Images() {
        for (const std::string name :
             {"quad.png", "alpha.png", "quad.astc", "quad.gif", "cycle.gif", "jump.json"}) {
            host.files["unity://ui/" + name] = image_fixture(name);
        }
    }

    // Gathers the load and error events of the body's descendants in `events`.
    static std::string page(const std::string& body) {
        return "<script>var events = []; var note = (e) => events.push(e.type);</script><body>" + body +
               "</body>";
    }
    static std::string img(const std::string& source, const std::string& more = "") {
        return "<img src='" + source + "' onload='note(event)' onerror='note(event)' " + more + ">";
    }
    static LottieAnimator* animator_of(const TestWindow& window, const char* id) {
        const auto* element =
            static_cast<const H5ElementImage*>(unityPlugin::UnityWindow::from_handle(window.handle)
                                                   ->page()
                                                   ->get_document()
                                                   ->get_element_by_id(id));
        return dynamic_cast<LottieAnimator*>(element->get_image_resource()->get_animator());
    }
    const TestTexture& last_texture() { return host.textures.rbegin()->second; }
    Rgba texel(size_t x, size_t y) { return pixel_at(last_texture().pixels, last_texture().width, x, y); }

    inline static uint32_t claimed_id = 0;
    inline static std::string claimed_name;
    inline static decltype(OvHostCallbacks::request_load) answer_load = nullptr;
    inline static decltype(OvHostCallbacks::create_texture) make_texture = nullptr;
    inline static std::pair<uint32_t, uint32_t> held_load;  // Loader and request.
    RecordingHost host{[](OvHostCallbacks& callbacks) {
        answer_load = callbacks.request_load;
        make_texture = callbacks.create_texture;
        callbacks.create_texture = [](uint32_t window, const char* name, uint32_t id, uint32_t width,
                                      uint32_t height, uint32_t flags, uint32_t format, const void* pixels,
                                      uint32_t size) {
            note_call(std::string("texture ") + name);
            make_texture(window, name, id, width, height, flags, format, pixels, size);
        };
        callbacks.request_load = [](uint32_t window, uint32_t loader, uint32_t request, const char* url) {
            note_call(std::string("request ") + url);
            // The test answers this one itself.
            if (std::string_view(url).ends_with("held.png")) return (held_load = {loader, request}), true;
            return answer_load(window, loader, request, url);
        };
        callbacks.is_external_image = [](uint32_t, const char* name, uint32_t id) {
            const std::string_view text = name;
            if (!text.ends_with(".atlas") && !text.starts_with("data:image/linear-gradient,")) return false;
            claimed_name = text;
            return (claimed_id = id) != 0;
        };
        callbacks.mount_attachment = [](uint32_t, uint32_t, const char* name) {
            note_call(std::string("mount ") + name);
        };
        callbacks.release_attachment = [](uint32_t, uint32_t id) {
            note_call("release " + std::to_string(id));
        };
    }};
};

TEST_F(Images, OneTextureServesEveryUse) {
    TestWindow& window =
        host.show(page(img("quad.png", "style='opacity:0.5;width:64px;border-radius:3px'") + "<text>a" +
                       img("quad.png") + "</text>" +
                       "<div style='height:9px;background-image:url(quad.png)'></div>"
                       "<div style='height:9px;border:2px solid;border-image:url(quad.png) 4'></div>"
                       "<div "
                       "style='height:30px;overflow:scroll;overflow-style:scrollbar;scrollbar-vertical-thumb-"
                       "image:url(quad.png)'>"
                       "<div style='height:90px'></div></div>"));
    EXPECT_EQ(std::ranges::count(host.take_calls(), "request unity://ui/quad.png"), 1);
    ASSERT_EQ(host.textures.size(), 1u);
    EXPECT_EQ(std::pair(last_texture().name, last_texture().flags),
              std::pair(std::string("unity://ui/quad.png"), 2u));
    const auto draws = window.records<OvDrawImageBuffer>();
    ASSERT_EQ(draws.size(), 5u) << window.dump();
    for (const OvDrawImageBuffer& draw : draws) EXPECT_EQ(draw.texture_id, host.textures.begin()->first);
    EXPECT_EQ(std::tuple(draws[0].tint.a, draws[0].destination.height, draws[0].source.width),
              std::tuple(127, 32, 32));
    EXPECT_EQ(draws[3].nine_slice.slices.left, 4);
    window.destroy();
    EXPECT_THAT(host.textures, IsEmpty());
}

TEST_F(Images, AHostTextureIsMadeOnceAndReleasedOnce) {
    TestWindow& window = host.show(page(""));
    const ObjectPtr<ImageHandler> image =
        unityPlugin::UnityWindow::from_handle(window.handle)->create_image("");
    // With its flag the upload takes the engine's block over; the sanitizer sees a leak or a double free.
    auto* owned = static_cast<uint8_t*>(ovMalloc(4, OV_SITE));
    std::fill_n(owned, 4, uint8_t{7});
    const uint8_t kept[4] = {9, 9, 9, 9};
    EXPECT_TRUE(image->upload(1, 1, kUploadFreesPixels | kUploadStill, TextureFormat::Rgba8, owned, 4));
    EXPECT_FALSE(image->upload(1, 1, kUploadStill, TextureFormat::Rgba8, kept, 4));
    ASSERT_EQ(host.textures.size(), 1u);
    const auto [id, texture] = *host.textures.begin();
    EXPECT_EQ(std::pair(texture.pixels, texture.flags), std::pair(std::vector<uint8_t>(4, 7), 3u));

    // Draw records carry no texture until it is confirmed.
    EXPECT_FALSE(image->isValid());
    image->confirm_texture();
    EXPECT_EQ(image->getId(), static_cast<int>(id));
    image->release_texture();
    EXPECT_THAT(host.textures, IsEmpty());
    host.textures[id] = texture;
    image->release_texture();
    EXPECT_EQ(host.textures.size(), 1u);
    host.textures.clear();
}

TEST_F(Images, TheShareAttributeDecidesWhoGetsTheTexture) {
    for (const auto& [share, textures] : {std::pair("share=none", 4u), {"", 2u}, {"share=global", 1u}}) {
        // Both windows ask before either has the image.
        const std::string html = page(img("quad.png", share) + img("quad.png", share));
        TestWindow* windows[] = {&host.create_window(), &host.create_window()};
        host.files["unity://ui/page.html"] = html;
        for (TestWindow* window : windows) OvLoadUrl(window->handle, "unity://ui/page.html");
        host.settle();
        EXPECT_EQ(host.textures.size(), textures) << share;
        for (TestWindow* window : windows) EXPECT_EQ(window->eval("events"), "load,load") << share;
        for (TestWindow* window : windows) window->destroy();
    }
}

TEST_F(Images, TheHostsCapabilitiesShapeTheUpload) {
    const std::string marked = "alpha.png?-orvane-premultiply-alpha=1";
    host.files["unity://ui/" + marked] = image_fixture("alpha.png");
    host.show(page(img(marked)));
    EXPECT_EQ(std::pair(texel(31, 15), last_texture().flags), std::pair(Rgba{200, 100, 50, 128}, 2u));

    host.capabilities.premultiply = 1;
    host.capabilities.texture_formats |= 1u << OV_TEXTURE_ASTC_4X4;
    host.show(page(img(marked)));
    EXPECT_EQ(std::pair(texel(31, 15), last_texture().flags), std::pair(Rgba{100, 50, 25, 128}, 6u));
    host.show(page(img("quad.astc")));
    EXPECT_EQ(last_texture().format, OV_TEXTURE_ASTC_4X4);
    EXPECT_EQ(std::string(last_texture().pixels.begin(), last_texture().pixels.end()),
              image_fixture("quad.astc").substr(16));
}

TEST_F(Images, TheWindowCountsEveryChangeOfAnImagesSource) {
    TestWindow& window = host.show(page(img("quad.png") + "<img id=b>"));
    void* vm[2] = {};
    ASSERT_TRUE(OvGetWindowVM(window.handle, vm));
    const H5Window* page_window = H5Window::find_by_script_state(static_cast<JSContext*>(vm[1]));
    ASSERT_NE(page_window, nullptr);
    EXPECT_EQ(page_window->get_image_source_changes(), 1u);  // The markup's, once.
    // The same text again changes nothing; so does a new attribute on another element.
    window.eval(
        "const b = document.getElementById('b'); b.src = 'quad.png'; b.src = 'quad.png'; "
        "b.setAttribute('src', 'alpha.png'); b.src = ''; b.src = ''; b.setAttribute('alt', 'x')");
    EXPECT_EQ(page_window->get_image_source_changes(), 4u);
}

TEST_F(Images, BadFilesFireErrorAndThePageLoads) {
    const std::string lottie = image_fixture("jump.json"), gif = image_fixture("quad.gif");
    const std::map<std::string, std::string> bad = {
        {"short.gif", gif.substr(0, gif.size() - 8)},
        {"huge.gif", std::string(gif).replace(6, 4, "\xff\xff\xff\xff")},
        {"huge.png", image_fixture("quad.png").replace(16, 8, {0, 0, 0x7f, 0, 0, 0, 0x7f, 0})},
        {"short.json", lottie.substr(0, lottie.size() / 2)},
        {"deep.json", "{\"v\":\"5\",\"x\":" + std::string(500'000, '[') + std::string(500'000, ']') + "}"},
        {"other.lottie", "{\"a\": 1}"},
    };
    for (const auto& [name, bytes] : bad) {
        host.files["unity://ui/" + name] = bytes;
        const std::string html = "<body onload='globalThis.loaded = globalThis.failed'><img src='" + name +
                                 "' onerror='globalThis.failed = true'></body>";
        EXPECT_EQ(host.show(html).eval("loaded"), "true") << name;
    }
    EXPECT_THAT(host.textures, IsEmpty());
}

TEST_F(Images, TheWindowOrTheElementMayDieAtAnyStage) {
    for (int frames = 0; frames < 4; ++frames) {
        TestWindow &doomed = host.show(page("")), &emptied = host.show(page(""));
        const std::string fill =
            "document.body.innerHTML = `<img src='cycle.gif'/><lottie src='jump.json'/>`";
        for (TestWindow* window : {&doomed, &emptied}) window->eval(fill);
        host.run_frames(frames);
        doomed.destroy();
        emptied.eval("document.body.innerHTML = ''; external.assetsGC()");
        host.settle();
        emptied.eval("external.assetsGC()");
        EXPECT_THAT(host.textures, IsEmpty()) << frames;

        emptied.eval(fill);
        host.settle();
        EXPECT_EQ(emptied.records<OvDrawImageBuffer>().size(), 2u) << frames;
        emptied.destroy();
    }
}

TEST_F(Images, TheWindowMayCloseWhileItsImageIsDecoded) {
    std::string quad = image_fixture("quad.png");
    const OvHostBuffer answer{quad.data(), static_cast<uint32_t>(quad.size())};
    host.files["unity://ui/page.html"] = page("");
    // Each decode of a page loaded by address then takes that long: time to close the window in its midst.
    const ScopedEnvironment delay("OV_DEBUG_IMAGE_LOAD_DELAY", "100");
    for (const bool decoded : {false, true}) {
        TestWindow& window = host.create_window();
        window.load_url("unity://ui/page.html");
        window.eval("document.body.innerHTML = `<img src='held.png' onload='note(event)'/>`");
        OvDispatchCallback(held_load.first, held_load.second, 0, &answer);
        // The answer starts the decode in the next tick.
        OvTickPlugin(RecordingHost::kFrameSeconds);
        EXPECT_EQ(AsynQueue::getTaskCount(), 1u) << decoded;
        // Or after the decode, while its result waits for the next tick.
        while (decoded && AsynQueue::getTaskCount() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        window.destroy();
        host.settle();
        EXPECT_THAT(host.take_calls(), testing::Not(testing::Contains("texture unity://ui/held.png")))
            << decoded;
    }
}

TEST_F(Images, AGifShowsEachFrameForItsDelay) {
    host.show(page(img("quad.gif")));
    host.run_frames(10);
    EXPECT_EQ(std::pair(last_texture().updates, texel(31, 0)), std::pair(0, Rgba{0, 255, 0, 255}));

    host.show(page(img("cycle.gif")));
    std::string shown;
    for (int frame = 0; frame < 30; ++frame, host.run_frames())
        shown += texel(0, 0)[0] ? 'r' : texel(0, 0)[1] ? 'g' : 'b';
    // 40, 90 and 40 ms, in whole frames.
    EXPECT_THAT(shown, testing::HasSubstr("brrrggggggbbbr"));
    EXPECT_EQ(last_texture().flags, 0u);
}

TEST_F(Images, AnExternalImageWaitsForTheHost) {
    TestWindow& window = host.show(page(img("icon.atlas", "share=none")));
    EXPECT_EQ(window.eval("events"), "");
    host.textures[claimed_id] = {"", 6, 3};
    OvConfirmExternalImage(window.id, "unity://ui/icon.atlas", nullptr, true);
    EXPECT_EQ(window.eval("events"), "");
    host.run_frames();
    EXPECT_EQ(window.eval("events"), "load");
    EXPECT_EQ(window.records<OvDrawImageBuffer>().at(0).texture_id, claimed_id);
}

// A gradient has no size of its own: where the page leaves the size open, a tile is the box, and the record's
// source takes in the whole texture, whatever size the host made it.
TEST_F(Images, AGradientFillsItsTileWhateverSizeTheHostMadeIt) {
    const struct {
        const char* style;
        OvRect destination, source;
    } cases[] = {
        {"", {0, 0, 100, 50}, {0, 0, 64, 64}},
        {"background-size:cover", {0, 0, 100, 50}, {0, 0, 64, 64}},
        {"background-size:50px 25px", {0, 0, 100, 50}, {0, 0, 128, 128}},
        {"background-size:50px", {0, 0, 100, 50}, {0, 0, 128, 64}},
        {"background-size:auto 25px", {0, 0, 100, 50}, {0, 0, 64, 128}},
        {"background-repeat:no-repeat;background-position:10px 5px", {10, 5, 90, 45}, {0, 0, 57.6f, 57.6f}},
    };
    std::string body;
    for (const auto& one : cases) {
        body += std::string(
                    "<div style='width:100px;height:50px;background-image:linear-gradient(90deg, red, "
                    "blue);") +
                one.style + "'></div>";
    }
    TestWindow& window = host.show(page("<div style='flex-direction:column'>" + body + "</div>"));
    host.textures[claimed_id] = {"", 64, 64};
    OvConfirmExternalImage(window.id, claimed_name.c_str(), nullptr, true);
    host.run_frames(2);
    const auto draws = window.records<OvDrawImageBuffer>();
    ASSERT_EQ(draws.size(), std::size(cases)) << window.dump();
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(cases[i].style);
        const auto rect = [](const OvRect& r) { return std::tuple(r.x, r.y, r.width, r.height); };
        EXPECT_EQ(rect(draws[i].destination), rect(cases[i].destination));
        EXPECT_EQ(rect(draws[i].source), rect(cases[i].source));
    }
}

TEST_F(Images, AnExternalImageTheHostRefusesIsAskedForAgain) {
    TestWindow& window = host.show(page(img("icon.atlas")));
    const uint32_t first_claim = claimed_id;
    OvConfirmExternalImage(window.id, "unity://ui/icon.atlas", nullptr, false);
    host.run_frames();
    EXPECT_EQ(window.eval("events"), "error");
    EXPECT_THAT(window.records<OvDrawImageBuffer>(), IsEmpty());

    window.eval(
        "var again = document.createElement('img'); again.onload = again.onerror = note;"
        "again.src = 'icon.atlas'; document.body.appendChild(again)");
    host.run_frames();
    EXPECT_NE(claimed_id, first_claim);
    host.textures[claimed_id] = {"", 6, 3};
    OvConfirmExternalImage(window.id, "unity://ui/icon.atlas", nullptr, true);
    host.run_frames(2);
    EXPECT_EQ(window.eval("events"), "error,load");
    EXPECT_EQ(window.records<OvDrawImageBuffer>().at(0).texture_id, claimed_id);
}

TEST_F(Images, LottieRendersOnlyWhatChanged) {
    TestWindow& window =
        host.show(page("<lottie id=a src='jump.json' style='width:40px;height:20px'></lottie>"));
    const auto run = [&](const std::string& code) {
        EXPECT_THAT(window.eval("var a = document.getElementById('a');" + code),
                    testing::Not(testing::StartsWith("threw")));
        const int before = last_texture().updates;
        host.run_frames(3);
        return last_texture().updates - before;
    };
    const auto half = testing::AnyOf(127, 128);
    EXPECT_THAT(texel(10, 10), ElementsAre(255, 0, 0, half));
    EXPECT_EQ(texel(30, 10), Rgba{});
    EXPECT_EQ(run("a.setProperty('**', 'fillcolor', 'blue'); a.setProperty('**', 'fillopacity')"), 0);
    EXPECT_EQ(run("a.gotoAndStop(3, true); a.gotoAndStop(20, true)"), 1);
    EXPECT_THAT(texel(30, 10), ElementsAre(0, 0, 255, half));
    EXPECT_EQ(texel(10, 10), Rgba{});

    run("a.style.width = '80px'");
    EXPECT_EQ(std::pair(host.textures.size(), last_texture().width), std::pair(size_t{1}, 80u));
    // One frame of the animation for each of the host's, however often layout is forced.
    run("var shown = []; a.onenterframe = (e) => shown.push(e.currentFrame + 0 * "
        "a.getBoundingClientRect().x); a.gotoAndPlay(0, true)");
    EXPECT_EQ(window.eval("shown"), "0,1,2");
}

// With sync="true" the animation loads before the element's first style pass.
TEST_F(Images, ALottieThatLoadsBeforeItsStylesGetsARasterOfItsBox) {
    TestWindow& window = host.show(
        page("<lottie id=a sync='true' src='jump.json' style='width:256px;align-self:flex-start'></lottie>"
             "<img sync='true' src='quad.png' style='width:256px;align-self:flex-start'>"));
    host.run_frames(2);
    EXPECT_EQ(
        window.eval("[...document.body.children].map((e) => [e.clientWidth, e.clientHeight]).join(' ')"),
        "256,128 256,128");
    EXPECT_EQ(std::pair(last_texture().width, last_texture().height), std::pair(256u, 128u));
    // The animation fills the raster: half red (as in LottieRendersOnlyWhatChanged) low on the left.
    EXPECT_THAT(texel(64, 100), ElementsAre(255, 0, 0, testing::AnyOf(127, 128)));
}

// The box as drawn, the size of the texture drawn into it and the part of the texture drawn.
std::string lottie_drawn(const RecordingHost& host, const TestWindow& window) {
    const std::vector<OvDrawImageBuffer> draws = window.records<OvDrawImageBuffer>();
    if (draws.empty()) return "nothing";
    const OvDrawImageBuffer& draw = draws.at(0);
    const TestTexture& raster = host.textures.at(draw.texture_id);
    const auto size = [](auto width, auto height) {
        return std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height));
    };
    return size(draw.destination.width, draw.destination.height) + " " + size(raster.width, raster.height) +
           " " + size(draw.source.width, draw.source.height);
}

// Whatever gives the box its size, the raster is the box. A side that nothing else sizes follows the
// animation's proportions (200 by 100), as an img's follows its picture's.
TEST_F(Images, ALottieRastersItsLaidOutBox) {
    const struct {
        const char* layout;
        const char* style;
        const char* drawn;
    } cases[] = {
        {"stretched", "", "300x150 300x150 300x150"},
        // Out of its row, as an img.
        {"grown", "flex-grow:1", "600x300 600x300 600x300"},
        {"width", "width:256px;align-self:flex-start", "256x128 256x128 256x128"},
        {"height", "height:64px;align-self:flex-start", "128x64 128x64 128x64"},
        {"both", "width:90px;height:70px;align-self:flex-start", "90x70 90x70 90x70"},
    };
    for (const auto& [layout, style, drawn] : cases) {
        // With sync="true" the animation loads before the element's first style pass, else after it.
        for (const std::string load : {"", "sync='true'"}) {
            const std::string direction = std::string_view(style).starts_with("flex-grow") ? "row" : "column";
            TestWindow& window = host.show(
                page("<div style='display:flex;width:300px;height:300px;flex-direction:" + direction +
                     "'><lottie " + load + " src='jump.json' style='" + style + "'></lottie></div>"));
            host.settle();
            EXPECT_EQ(lottie_drawn(host, window), drawn) << layout << " " << load;
            window.destroy();
        }
    }
}

// The box of the lottie comes from its parent's, which comes from the lottie's own size in its row: the
// raster must not keep the box from shrinking again.
TEST_F(Images, ALottieRasterFollowsItsBoxWithinTheTexturesBounds) {
    TestWindow& window = host.show(
        page("<div id=c style='display:flex;flex-direction:row;width:300px'>"
             "<div style='flex-grow:1;flex-shrink:0'><lottie src='jump.json'></lottie></div></div>"));
    const auto resized = [&](const std::string& width) {
        window.eval("document.getElementById('c').style.width = '" + width + "'");
        host.settle();
        return lottie_drawn(host, window);
    };
    EXPECT_EQ(resized("300px"), "300x150 300x150 300x150");
    EXPECT_EQ(resized("120px"), "120x60 120x60 120x60");
    EXPECT_THAT(texel(30, 45), ElementsAre(255, 0, 0, testing::AnyOf(127, 128)));
    EXPECT_EQ(resized("0"), "nothing");
    // Wider than any texture may be.
    EXPECT_EQ(resized("20000px"), "nothing");
    EXPECT_EQ(resized("130px"), "130x65 130x65 130x65");
    EXPECT_EQ(host.textures.size(), 1u);
}

// rlottie may never finish a frame (docs/images.md). Work given to the renderer's thread stands for one such
// frame: it holds the thread exactly where rendering would.
TEST_F(Images, ALottieFrameThatNeverFinishesHoldsNeitherTheGameNorTheTeardown) {
    TestWindow& window =
        host.show(page("<lottie id=a src='jump.json' style='width:40px;height:20px'></lottie>"));
    LottieAnimator* animator = animator_of(window, "a");
    ASSERT_TRUE(animator);
    const auto half = testing::AnyOf(127, 128);
    EXPECT_THAT(texel(10, 10), ElementsAre(255, 0, 0, half));

    const auto held = std::make_shared<std::atomic<bool>>(true);
    const auto hold_renderer = [&] {
        held->store(true);
        animator->renderer().edit([held](rlottie::Animation&) {
            while (held->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    };
    const auto seconds_for = [](const auto& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double wait = std::chrono::duration<double>(LottieRenderer::kPaintWait).count();

    hold_renderer();
    window.eval("document.getElementById('a').gotoAndStop(20, true)");
    host.run_frames(1);
    // Once the frame has taken too long, the host's frames go on without waiting for it.
    const uint64_t waits = LottieRenderer::waits().count;
    ASSERT_TRUE(host.run_until([&] { return animator->renderer().stalled(); }));
    host.run_frames(1);
    EXPECT_EQ(LottieRenderer::waits().count, waits);
    EXPECT_THAT(texel(10, 10), ElementsAre(255, 0, 0, half));  // The last frame that finished.
    EXPECT_THAT(host.take_problems(),
                ElementsAre(testing::HasSubstr("jump.json has been rendering a frame")));

    // A frame that comes late shows at a later paint.
    held->store(false);
    for (int frame = 0; frame < 200 && texel(30, 10) == Rgba{}; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        host.run_frames(1);
    }
    EXPECT_THAT(texel(30, 10), ElementsAre(255, 0, 0, half));
    EXPECT_EQ(texel(10, 10), Rgba{});

    // Closing the page does not wait for the thread, which ends by itself if it ever comes back.
    hold_renderer();
    window.eval("document.getElementById('a').gotoAndStop(3, true)");
    host.run_frames(2);
    // Waiting for the thread would never end, since it is let go only after this.
    EXPECT_LT(seconds_for([&] { window.destroy(); }), 5 * wait);
    held->store(false);
}

// A frame that is under way when its page closes, and has not taken as long as a stalled one, is waited for,
// so that its thread ends with the renderer. Work given to the renderer's thread stands for such a frame.
TEST_F(Images, ClosingAPageWaitsForAFrameUnderWay) {
    TestWindow& window =
        host.show(page("<lottie id=a src='jump.json' style='width:40px;height:20px'></lottie>"));
    LottieAnimator* animator = animator_of(window, "a");
    ASSERT_TRUE(animator);
    const auto started = std::make_shared<std::atomic<bool>>(false);
    const auto finished = std::make_shared<std::atomic<bool>>(false);
    animator->renderer().edit([started, finished](rlottie::Animation&) {
        started->store(true);
        std::this_thread::sleep_for(LottieRenderer::kPaintWait / 10);
        finished->store(true);
    });
    window.eval("document.getElementById('a').gotoAndStop(20, true)");
    ASSERT_TRUE(host.run_until([&] { return started->load(); }));
    window.destroy();
    EXPECT_TRUE(finished->load());
}

// Squares that turn, each filled with a gradient of its own, which keep rlottie's cache of gradients busy.
std::string gradient_grid(int count) {
    constexpr std::string_view kSquare =
        R"({"ty":"gr","it":[{"ty":"rc","d":1,"s":{"a":0,"k":[5,5]},"p":{"a":0,"k":[X,Y]},"r":{"a":0,"k":0}},)"
        R"({"ty":"gf","t":1,"r":1,"o":{"a":0,"k":100},"s":{"a":0,"k":[0,0]},"e":{"a":0,"k":[120,0]},)"
        R"("g":{"p":2,"k":{"a":0,"k":[0,R,G,B,1,B,R,G]}}},{"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},)"
        R"("s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100}}]})";
    std::string shapes;
    for (int i = 0; i < count; ++i) {
        // Of the colours, 7 levels each, no two squares have the same.
        const auto level = [](int step) { return std::to_string(step % 7 / 6.0); };
        const std::pair<const char*, std::string> fields[] = {{"X", std::to_string(i % 20 * 6 + 3)},
                                                              {"Y", std::to_string(i / 20 * 6 + 3)},
                                                              {"R", level(i)},
                                                              {"G", level(i / 7)},
                                                              {"B", level(i / 49)}};
        std::string square(kSquare);
        for (const auto& [name, value] : fields) square = string_replace_all(square, name, value);
        shapes += (i ? "," : "") + square;
    }
    return R"({"v":"5.5.0","fr":30,"ip":0,"op":60,"w":120,"h":120,"layers":[{"ty":4,"ind":1,"ip":0,"op":60,"st":0,)"
           R"("sr":1,"ks":{"o":{"a":0,"k":100},"p":{"a":0,"k":[0,0,0]},"a":{"a":0,"k":[0,0,0]},)"
           R"("s":{"a":0,"k":[100,100,100]},"r":{"a":1,"k":[{"t":0,"s":[0],"e":[360],"i":{"x":[1],"y":[1]},)"
           R"("o":{"x":[0],"y":[0]}},{"t":60}]}},"shapes":[)" +
           shapes + "]}]}";
}

std::atomic<int> g_frames_left_running{0};

// Lets the exit handlers registered after this one run, then holds the exit until the frames of a thread
// left inside rlottie have met what those handlers freed.
void watch_frames_left_running() {
    const int before = g_frames_left_running;
    for (int polls = 0; polls < 5000 && g_frames_left_running < before + 3; ++polls)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

[[noreturn]] void exit_while_a_frame_left_running_renders() {
    // Before anything of rlottie exists, so that this runs after its exit handlers.
    std::atexit(watch_frames_left_running);
    std::shared_ptr<rlottie::Animation> animation =
        rlottie::Animation::loadFromData(gradient_grid(300), "grid.json", "", /*cachePolicy=*/false);
    auto renderer = std::make_unique<LottieRenderer>(animation);
    auto client = renderer->make_client();
    // Work given to the thread that renders frames on and on stands for a frame that takes too long to wait
    // for, and is still rendering as the process ends.
    renderer->edit([](rlottie::Animation& animation) {
        std::vector<uint32_t> pixels(60 * 60);
        for (size_t frame = 0;; ++frame) {
            animation.renderSync(frame % animation.totalFrame(),
                                 rlottie::Surface(pixels.data(), 60, 60, 60 * sizeof(uint32_t)));
            ++g_frames_left_running;
        }
    });
    client->request(0, 60, 60);
    while (!renderer->stalled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client.reset();
    renderer.reset();
    std::exit(0);
}

// What a frame that its renderer left running uses of rlottie outlives the process's exit handlers.
TEST(LottieThreads, AFrameLeftRunningAtExitFindsRlottieWhole) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exit_while_a_frame_left_running_renders(), testing::ExitedWithCode(0), "");
}

// A frame that never finishes must hold no thread but the one that renders it, which nothing waits for: a
// pool of rlottie's own would be joined at exit, and that never returns while one of its threads spins.
TEST(LottieThreads, RlottieFillsAFrameOnTheThreadThatRendersIt) {
#ifdef __linux__
    const auto thread_count = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator());
    };
    const std::unique_ptr<rlottie::Animation> animation = rlottie::Animation::loadFromData(
        image_fixture("jump.json"), "threads.json", "", /*cachePolicy=*/false);
    ASSERT_TRUE(animation);
    std::vector<uint32_t> pixels(64 * 64);
    const auto before = thread_count();
    for (size_t frame = 0; frame < animation->totalFrame(); ++frame)
        animation->renderSync(frame, rlottie::Surface(pixels.data(), 64, 64, 64 * sizeof(uint32_t)));
    EXPECT_NE(std::ranges::count(pixels, 0u), std::ssize(pixels));
    EXPECT_EQ(thread_count(), before);
#else
    GTEST_SKIP() << "counts the threads of the process through /proc";
#endif
}

// The host's frames wait for the frames of Lottie animations only while these render fast, and all the
// animations of one host frame share one wait. Work given to each renderer's thread stands for a frame that
// takes long: it runs where rendering would.
TEST_F(Images, TheHostWaitsForLottieFramesOnlyWhileTheyRenderFast) {
    enum class Work { none, slow, stuck };
    struct Case {
        const char* name;
        int animations;
        Work work;
    };
    for (const Case& test :
         {Case{"fast", 2, Work::none}, Case{"slow", 1, Work::slow}, Case{"stuck", 3, Work::stuck}}) {
        SCOPED_TRACE(test.name);
        std::string body;
        for (int i = 0; i < test.animations; ++i) {
            const std::string name = test.name + std::to_string(i) + ".json";
            host.files["unity://ui/" + name] = image_fixture("jump.json");
            body += "<lottie id=a" + std::to_string(i) + " src='" + name +
                    "' style='width:40px;height:20px'></lottie>";
        }
        std::set<uint32_t> others;
        for (const auto& [id, texture] : host.textures) others.insert(id);
        TestWindow& window = host.show(page(body));
        const H5Document* document =
            unityPlugin::UnityWindow::from_handle(window.handle)->page()->get_document();
        std::vector<const TestTexture*> textures;
        for (const auto& [id, texture] : host.textures) {
            if (!others.contains(id)) textures.push_back(&texture);
        }
        ASSERT_EQ(textures.size(), size_t(test.animations));

        const auto released = std::make_shared<std::atomic<bool>>(false);  // Ends the stuck frames.
        for (int i = 0; i < test.animations; ++i) {
            const auto* element =
                static_cast<const H5ElementImage*>(document->get_element_by_id("a" + std::to_string(i)));
            auto* animator = dynamic_cast<LottieAnimator*>(element->get_image_resource()->get_animator());
            ASSERT_TRUE(animator);
            if (test.work == Work::slow) {
                // Far longer than a slow frame, and far shorter than the host's wait; it ends only when
                // released, so that a loaded machine's slower paints cannot see it end early.
                animator->renderer().edit([released](rlottie::Animation&) {
                    std::this_thread::sleep_for(LottieRenderer::kPaintWait / 5);
                    while (!released->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                });
            } else if (test.work == Work::stuck) {
                animator->renderer().edit([released](rlottie::Animation&) {
                    while (!released->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                });
            }
        }
        const auto updates = [&] {
            int count = 0;
            for (const TestTexture* texture : textures) count += texture->updates;
            return count;
        };
        struct Paint {
            uint64_t waits;
            std::chrono::steady_clock::duration waited;
            int updates;
        };
        const auto paint = [&](int frame) {
            window.eval("for (const a of document.querySelectorAll('lottie')) a.gotoAndStop(" +
                        std::to_string(frame) + ", true)");
            const LottieRenderer::Waits before = LottieRenderer::waits();
            const int updated = updates();
            host.run_frames(1);
            return Paint{LottieRenderer::waits().count - before.count,
                         LottieRenderer::waits().time - before.time, updates() - updated};
        };
        const auto shows_right_half = [&] {
            return std::ranges::all_of(textures, [](const TestTexture* texture) {
                return pixel_at(texture->pixels, texture->width, 10, 10)[3] == 0 &&
                       pixel_at(texture->pixels, texture->width, 30, 10)[3] > 0;
            });
        };

        const bool fast = test.work == Work::none;
        const Paint first = paint(3);
        // Each is waited for until its frame has taken too long, and all of them together for one host
        // frame's wait at most, however many there are.
        EXPECT_EQ(first.waits, uint64_t(test.animations));
        EXPECT_LT(first.waited, 2 * LottieRenderer::kPaintWait);
        EXPECT_EQ(first.updates, fast ? test.animations : 0);
        // After that a frame that takes long holds no host frame, and the frames asked for meanwhile show
        // once it finishes.
        for (const int frame : {20, 3, 20}) {
            const Paint later = paint(frame);
            EXPECT_EQ(later.waits, fast ? uint64_t(test.animations) : 0) << frame;
            EXPECT_EQ(later.updates, fast ? test.animations : 0) << frame;
        }
        released->store(true);
        EXPECT_TRUE(host.run_until(shows_right_half));
        host.run_frames(1);
        // An animation that renders fast again is waited for again. On a loaded machine a frame may still
        // take longer than a slow one now and then, so it is given a few frames to show that it is fast.
        Paint again{};
        for (int attempt = 0; attempt < 20 && again.waits != uint64_t(test.animations); ++attempt)
            again = paint(attempt % 2 ? 20 : 3);
        EXPECT_EQ(again.waits, uint64_t(test.animations));
        EXPECT_EQ(again.updates, test.animations);
        window.destroy();
    }
}

// Two elements that show one animation at two sizes each have frames of their size rendered before: a frame
// that takes long is waited for no more than it would be with one element.
TEST_F(Images, OneLottieAtTwoSizesIsWaitedForOnlyWhileItRendersFast) {
    TestWindow& window =
        host.show(page("<lottie id=a src='jump.json' style='width:40px;height:20px'></lottie>"
                       "<lottie id=b src='jump.json' style='width:80px;height:40px'></lottie>"));
    const H5Document* document = unityPlugin::UnityWindow::from_handle(window.handle)->page()->get_document();
    const auto* element = static_cast<const H5ElementImage*>(document->get_element_by_id("a"));
    auto* animator = dynamic_cast<LottieAnimator*>(element->get_image_resource()->get_animator());
    ASSERT_TRUE(animator);
    ASSERT_EQ(animator, dynamic_cast<LottieAnimator*>(
                            static_cast<const H5ElementImage*>(document->get_element_by_id("b"))
                                ->get_image_resource()
                                ->get_animator()));
    // Each size has been rendered once, at the first paint. Work given to the renderer's thread stands for a
    // frame that takes far longer than a slow one and far less than the host frame's wait.
    animator->renderer().edit(
        [](rlottie::Animation&) { std::this_thread::sleep_for(LottieRenderer::kPaintWait / 5); });
    window.eval("for (const a of document.querySelectorAll('lottie')) a.gotoAndStop(20, true)");
    const uint64_t before = LottieRenderer::waits().count;
    host.run_frames(1);
    // The first element's frame is waited for until it has taken longer than a slow frame, the second's not
    // at all. Were the sizes one for both, each would be taken for a new size, and waited for until done.
    EXPECT_EQ(LottieRenderer::waits().count - before, 1u);
    window.destroy();
}

TEST_F(Images, ASlotBracketsItsChildrenAndFallsBackOnItsPlaceholder) {
    TestWindow& window = host.show(
        page("<orvslot id=a src=hero style='width:100px' onload='note(event)' onerror='note(event)'>"
             "<div style='height:7px;background-color:red'></div></orvslot>"));
    EXPECT_THAT(host.take_calls(), testing::Contains("mount hero"));
    const uint32_t id = OvGetAttachmentHandleById(window.handle, "a");
    EXPECT_EQ(window.records<OvPushSlotCmd>().at(0).attachment_id, id);
    EXPECT_THAT(window.dump(), ContainsPattern("slot[^\n]*\n +rect "));
    EXPECT_EQ(OvGetAttachmentHandleById(window.handle, "b"), 0u);

    for (const bool mounted : {false, true})
        OvOnSlotAttachmentMounted(window.handle, static_cast<int32_t>(id), mounted);
    const auto placeholder = [&] {
        host.settle();
        const OvDrawImageBuffer draw = window.records<OvDrawImageBuffer>().at(0);
        return std::pair(draw.destination.height, draw.source.width);
    };
    EXPECT_EQ(placeholder(), std::pair(100.0f, 100.0f));
    EXPECT_EQ(window.eval("events"), "error");
    window.eval("document.getElementById('a').setAttribute('placeholder', 'quad.png')");
    EXPECT_EQ(placeholder(), std::pair(50.0f, 32.0f));

    window.destroy();
    EXPECT_THAT(host.take_calls(), testing::Contains("release " + std::to_string(id)));
}

}  // namespace
}  // namespace orvane::test
