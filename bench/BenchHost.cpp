/*
 * Starts the engine with a table of callbacks, keeps one window and steps it frame by frame. The
 * callbacks share one file-level state: creating a font stores its size under a handle, measuring
 * text reads it back, and each submitted frame raises a count that load() watches. A window must
 * be open before load(), frame() or the input calls, which hand it straight to the engine.
 */
#include "BenchHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "support/QuietCallbacks.h"

namespace orvane::bench {
namespace {

constexpr uint32_t kWindowId = 1;
constexpr uint32_t kWidth = 1920, kHeight = 1080;
// At a sixtieth of a second each, 600 frames are ten seconds of the engine's time.
constexpr int kMostLoadFrames = 600;

// The callbacks cannot carry state, so the host's lives here.
struct HostState {
    std::map<int32_t, uint32_t> font_sizes;
    int32_t last_font = 0;
    int submissions = 0;
    bool tall_fonts = false;
};
HostState state;

// An unknown or deleted font measures as zero wide. The size is made a float before it is halved,
// so 15 gives 7.5.
float advance(int32_t font) {
    const auto size = state.font_sizes.find(font);
    return size == state.font_sizes.end() ? 0.0f : static_cast<float>(size->second) / 2;
}

// Size 10 gives a line of 12, ascent 10 and descent 2 with tall fonts, and otherwise a line of 10
// split into 8 and 2. Handles count up from 1 and are not reused after a deletion.
int32_t create_font(uint32_t, const char*, uint32_t size, uint32_t, uint32_t, uint32_t,
                    OvFontMetrics* metrics) {
    if (state.tall_fonts) {
        const auto ascent = static_cast<int16_t>(size), descent = int16_t{2};
        *metrics = {static_cast<int16_t>(ascent + descent), ascent, descent, {}};
    } else {
        const auto height = static_cast<int16_t>(size), descent = static_cast<int16_t>(size / 5);
        *metrics = {height, static_cast<int16_t>(height - descent), descent, {}};
    }
    state.font_sizes[++state.last_font] = size;
    return state.last_font;
}

float text_width(uint32_t, const char* text, uint32_t length, uint32_t, int32_t font) {
    uint32_t characters = 0;
    // Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10: the bytes C3
    // A9 make one character.
    for (uint32_t i = 0; i < length; ++i) characters += (text[i] & 0xC0) != 0x80;
    return advance(font) * static_cast<float>(characters);
}

void log_message(int32_t, int32_t level, const char* text) {
    if (level >= OV_LOG_WARNING) std::fprintf(stderr, "page: %s\n", text);
}

OvHostCallbacks make_callbacks() {
    OvHostCallbacks table = test::quiet_callbacks();
    table.log_message = log_message;
    table.create_font = create_font;
    table.delete_font = [](uint32_t, int32_t font) { state.font_sizes.erase(font); };
    table.text_width = text_width;
    table.char_width = [](uint32_t, uint32_t, int32_t font) { return advance(font); };
    table.submit_frame = [](uint32_t) { ++state.submissions; };
    table.script_error = [](uint32_t, uint32_t, const char* text) {
        std::fprintf(stderr, "script: %s\n", text);
    };
    return table;
}

}  // namespace

BenchHost::BenchHost(bool tall_fonts) {
    // Set before the engine starts, since create_font reads it for each font.
    state.tall_fonts = tall_fonts;
    const OvHostCallbacks table = make_callbacks();
    OvInitPlugin(&table, std::filesystem::temp_directory_path().c_str());
}

BenchHost::~BenchHost() {
    if (window_) OvDestroyWindow(window_);
    OvShutdownPlugin();
}

void BenchHost::open_window() {
    // Both windows take the same id, so the old one goes first.
    if (window_) OvDestroyWindow(window_);
    window_ = OvCreateWindow(kWindowId);
    OvSetResolution(window_, kWidth, kHeight);
}

bool BenchHost::load(const std::vector<uint8_t>& page) {
    // The count runs on across loads, so only a rise above this value tells of the new page.
    const int before = state.submissions;
    OvLoadPageFromData(window_, page.data(), static_cast<int32_t>(page.size()), "unity://bench/grid.html");
    for (int frames = 0; frames < kMostLoadFrames && state.submissions == before; ++frames) frame();
    return state.submissions > before;
}

void BenchHost::frame() {
    OvTickPlugin(kFrameSeconds);
    OvUpdateWindow(window_, kFrameSeconds);
    OvPaintWindow(window_);
}

void BenchHost::settle() {
    for (int frames = 0; frames < 10; ++frames) frame();
}

void BenchHost::run_script(const char* code) {
    OvDoString(window_, code, "bench.js", false);
}

void BenchHost::send_rpc(const char* text) {
    OvOnRpcMessage(window_, text);
}

void BenchHost::move_mouse(int x, int y) {
    OvOnMouseEvent(window_, x, y, 0, 0, 0, false);
}

void BenchHost::read_window_info() {
    OvGetWindowInfo(window_);
}

int BenchHost::submissions() const {
    return state.submissions;
}

}  // namespace orvane::bench
