// The exports that take no window. Exports are defined outside any namespace: inside one, they would lose
// the visibility that their declarations give them.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "common/public/Profiler.h"
#include "common/public/activity.h"
#include "common/public/string_util.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/lifecycle/HtmlMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/services/HostCall.h"
#include "core/net/CacheMgr.h"
#include "net/LibCurlService.h"
#include "orvane/orvane.h"
#include "platform/thread.h"
#include "unityplugin/PluginState.h"
#include "unityplugin/UnityLoader.h"
#include "unityplugin/UnityLogger.h"

namespace HtmlMgr = orvane::HtmlMgr;
namespace plugin = orvane::unityPlugin;
using orvane::Container;
using orvane::view_of;
using orvane::unityPlugin::when_running;

namespace {

// The buffers that OvLoadFile handed out and OvUnloadFile has not freed: a pointer of another origin, or one
// given back twice, is left alone.
std::mutex loaded_files_lock;
std::unordered_set<void*>& loaded_files() {
    static std::unordered_set<void*> buffers;
    return buffers;
}

}  // namespace

extern "C" {

const char* OvGetVersion() {
    return "1.9.13";
}

const char* OvGetUserAgent() {
    static const std::string user_agent = HtmlMgr::get_user_agent();
    return user_agent.c_str();
}

void OvInitPlugin(const OvHostCallbacks* callbacks, const char* writable_path) {
    // Once the plug-in runs, its table and loaders are in use on the host's thread: a second start from
    // another would change them under it.
    if (plugin::is_running() && !plugin::on_host_thread(__func__, "does nothing")) return;
    orvane::activity::note();
    if (!plugin::accept_host_callbacks(callbacks)) return;
    orvane::log::setImplement(&plugin::UnityLogger::instance());
    HtmlMgr::initialize(view_of(writable_path));
    Container::instance().data_stream_mgr().addLoader(orvane::make_object<plugin::UnityLoader>());
    orvane::net::LibCurlService::install();
}

void OvShutdownPlugin() {
    when_running(__func__, [] {
        orvane::activity::note();
        HtmlMgr::shutdown();
        plugin::stop_running();
        // The host's functions need not be callable any longer.
        orvane::log::setImplement(nullptr);
    });
}

// The frame's own calls, the profiler's marks and the file helpers do not count as activity: they leave
// the pages as they are, and what a tick runs counts for itself.
void OvTickPlugin(float dt) {
    when_running(__func__, [dt] {
        const orvane::HostCall call;
        HtmlMgr::timeTick(dt);
    });
}
void OvEnterBackground() {
    when_running(__func__, [] {
        orvane::activity::note();
        const orvane::HostCall call;
        HtmlMgr::enterBackground();
    });
}
void OvEnterForeground() {
    when_running(__func__, [] {
        orvane::activity::note();
        const orvane::HostCall call;
        HtmlMgr::enterForeground();
    });
}
void OvOnGamepadConnected(int32_t index, const char* id) {
    when_running(__func__, [index, id] {
        orvane::activity::note();
        const orvane::HostCall call;
        HtmlMgr::onGamepadConnected(index, view_of(id));
    });
}
void OvOnGamepadDisconnected(int32_t index) {
    when_running(__func__, [index] {
        orvane::activity::note();
        const orvane::HostCall call;
        HtmlMgr::onGamepadDisconnected(index);
    });
}

void OvSetHttpCacheEnable(bool enable) {
    when_running(__func__, [enable] {
        orvane::activity::note();
        Container::instance().service<orvane::CacheMgr>().set_enabled(enable);
    });
}

void OvUseSourceMap(bool enable) {
    when_running(__func__, [enable] {
        orvane::activity::note();
        Container::instance().use_source_map = enable;
    });
}

void OvInitVG(OvVectorFlush flush, OvVectorCreateTexture create_texture, OvVectorUpdateTexture update_texture,
              OvVectorDeleteTexture delete_texture, OvVectorTextureSize texture_size,
              OvVectorTextGeometry text_geometry) {
    if (!orvane::unityPlugin::is_running()) {
        // Dropped like every call before OvInitPlugin, but said: without it every canvas stays blank.
        std::fputs("OvInitVG: called before OvInitPlugin, so canvases stay blank; call it after\n", stderr);
        return;
    }
    if (!plugin::on_host_thread(__func__, "does nothing")) return;
    orvane::activity::note();
    plugin::getVectorCallbacks() = {flush,          create_texture, update_texture,
                                    delete_texture, texture_size,   text_geometry};
}

void OvInitVideoDelegate(void* a, void* b, void* c, void* d) {
    when_running(__func__, [&] {
        orvane::activity::note();
        Container::instance().video_delegate = {a, b, c, d};
    });
}

void OvFrameStart() {
    when_running(__func__, [] { orvane::Profiler::frameMark(); });
}
// Zones that the host opens carry the plug-in's own place, whichever file defines the export.
void OvBeginProfile(const char* name) {
    when_running(__func__, [name] { orvane::Profiler::begin(272, "render_plugin", "OvBeginProfile", name); });
}
void OvEndProfile() {
    when_running(__func__, [] { orvane::Profiler::end(); });
}

void OvDispatchCallback(uint32_t loader_id, uint32_t request_id, int32_t error_code,
                        const OvHostBuffer* data) {
    if (!plugin::is_running()) return;
    // The answer to request_load_sync comes on the thread that called it, which may be a worker.
    if (!orvane::is_main_thread())
        return plugin::answer_load_request(loader_id, request_id, error_code, data);
    orvane::activity::note();
    const orvane::HostCall call;
    plugin::answer_load_request(loader_id, request_id, error_code, data);
}

// The file helpers touch nothing but the allocator and their own list, so any thread may call them: a
// host's load_file, on a worker, may read its files with them.
int32_t OvLoadFile(const char* path, OvHostBuffer* out) {
    const auto file = plugin::is_running() && path && out ? orvane::read_file_stream(path) : nullptr;
    if (!file) return 0;
    out->data = std::memcpy(ovMalloc(file->size(), OV_SITE), file->data(), file->size());
    out->size = file->size();
    const std::lock_guard guard(loaded_files_lock);
    loaded_files().insert(out->data);
    return 1;
}

bool OvUnloadFile(void* data) {
    if (!plugin::is_running() || !data) return false;
    {
        const std::lock_guard guard(loaded_files_lock);
        if (loaded_files().erase(data) == 0) return false;
    }
    ovFree(data, OV_SITE);
    return true;
}

}  // extern "C"
