/*
 * Starts the engine's global services, steps them once a frame and takes them down. initialize has
 * to run before timeTick and the asset functions, which use the container without looking at the
 * flag; background, foreground and gamepad events are dropped unless it is set. add_services ties
 * timers, scripts and streams to windows through callbacks.
 */
#include "core/helper/lifecycle/HtmlMgr.h"

#include "common/public/Atom.h"
#include "common/public/ClassStats.h"
#include "common/public/Profiler.h"
#include "common/public/string_util.h"
#include "core/helper/data/AssetMgr.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/gamepad/GamepadMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/services/GlobalVar.h"
#include "core/helper/tasks/AsynQueue.h"
#include "core/helper/tasks/MainThreadQueue.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/window/H5Window.h"
#include "core/loadlib/OvLibLoader.h"
#include "core/loadlib/OvVideoLoader.h"
#include "core/net/CacheMgr.h"
#include "ext/install.h"
#include "platform/paths.h"
#include "platform/thread.h"

namespace orvane::HtmlMgr {
namespace {

bool g_initialized = false;
float g_frame_time = 0;

// The services of the upper folders that have to exist from the start, and the hooks into those folders.
void add_services(Container& container) {
    container.service<H5StyleSheet>() = H5StyleSheet::make_default();
    container.service<GamepadMgr>();
    container.service<CacheMgr>().init(Container::getWriteablePath());
    loadlib::OvLibLoader::getInstance().register_window_hook();
    container.data_stream_mgr().setOwnerLookup(
        [](uint32_t window_id) -> TimeMgr::Owner { return H5Window::find_window(window_id); });
    container.sigOnScriptStateCreated.connect(
        [](H5Window*, script::ScriptState* state) { cpInstall(*state); });
    // The ticks are charged to a single window, and dropped when none is found.
    TimeMgr::setTickObserver([](uint64_t clock_ticks) {
        if (H5Window* oldest = H5Window::find_window(H5Window::kAnyWindow))
            oldest->add_timer_time(clock_ticks);
    });
}

}  // namespace

// A second call does nothing, even with another path, until shutdown has cleared the flag.
void initialize(std::string_view writable_path) {
    if (g_initialized) return;
    GlobalVar::instance();
    recordMainThreadId();
    Atom::initTable();
    // Set before the container is made, because add_services reads the path for CacheMgr.
    Container::setWriteablePath(writable_path.empty() ? getCurrentDirectory() : writable_path);
    Container::create(add_services);
    MainThreadQueue::init();
    TimeMgr::clear(nullptr);
    g_initialized = true;
}

// The flag falls first, so host events are ignored from here on. The queues and timers stop while
// the container still exists, and GlobalVar, the first thing that initialize sets up, goes last.
void shutdown() {
    g_initialized = false;
    // The workers are joined first, so that every completion is in the queue when that is emptied.
    AsynQueue::shutdown(false);
    MainThreadQueue::shutdown();
    TimeMgr::shutdown();
    Container::destroy();
    loadlib::OvLibLoader::destroy_instance();
    OvVideoLoader::destroy_instance();
    ClassStats::clear_all();
    GlobalVar::destroy();
}

void timeTick(float frame_delta) {
    constexpr const char* kZone = "orvane::HtmlMgr::timeTick";
    OV_PROFILE_ZONE(kZone);
    // Stored before any handler runs, so that get_frame_time gives them this frame's value.
    g_frame_time = frame_delta;
    {
        OV_PROFILE_ZONE(kZone, "sigOnFrameStart");
        Container::instance().sigOnFrameStart.emit();
    }
    // Workers' results are completed before the timers run, so a timer that fires in this frame
    // already sees them.
    MainThreadQueue::update();
    TimeMgr::tick();
    OV_PROFILE_ZONE(kZone, "sigOnFrame");
    Container::instance().sigOnFrame.emit();
}

float get_frame_time() {
    return g_frame_time;
}

void enterBackground() {
    if (g_initialized) Container::instance().sigOnEnterBackground.emit();
}

void enterForeground() {
    if (!g_initialized) return;
    // The clock is reset first, so listeners that set timers do so on the reset clock.
    TimeMgr::resetClock();
    Container::instance().sigOnEnterForeground.emit();
}

void onGamepadConnected(int32_t index, std::string_view description) {
    if (g_initialized) Container::instance().service<GamepadMgr>().on_connected(index, description);
}

void onGamepadDisconnected(int32_t index) {
    if (g_initialized) Container::instance().service<GamepadMgr>().on_disconnected(index);
}

void gc_assets(int32_t owner_id) {
    Container::instance().asset_mgr().releaseUnused(owner_id);
}

void gc_all_assets() {
    Container::instance().asset_mgr().releaseUnusedAll();
}

// With the present kVersion this gives "Orvane/0.4.0 Windows".
std::string get_user_agent() {
    // Servers know the engine by this word, whatever system it runs on.
    return string_format("Orvane/%s %s", kVersion, "Windows");
}

}  // namespace orvane::HtmlMgr
