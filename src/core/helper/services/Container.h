// The process-wide service locator, with the signals of the engine's life cycle. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/public/Signal.h"
#include "common/public/km_object.h"
#include "platform/IdPool.h"

namespace orvane {

class AssetMgr;
class DataStreamMgr;
class H5Window;

namespace net {
class WebSocket;
class XMLHttpRequest;
}  // namespace net
namespace script {
class ScriptState;
}

enum class LifeTimeArg : int { Constructed = 0, Destroyed = 1 };

class Container : public TrackedAllocation {
public:
    // Creates the container on first use.
    static Container& instance();
    // Null before start-up and after shutdown. Destructors use this one.
    static Container* get();
    // The start-up form of instance(): `add_services` runs before sigOnServicesCreated is emitted.
    static Container& create(void (*add_services)(Container&));
    // Emits sigOnShutdown, then releases the assets, the services (the last one made first) and the loaders.
    static void destroy();

    // The directory under which the engine keeps its caches. It outlives the container.
    static std::string getWriteablePath();
    static void setWriteablePath(std::string_view path);

    DataStreamMgr& data_stream_mgr() { return *data_stream_mgr_; }
    AssetMgr& asset_mgr() { return *asset_mgr_; }

    // The one instance of any default-constructible class, counted or not, made on first use:
    //     Container::instance().service<GamepadMgr>()
    // A service that must exist from the start is asked for in lifecycle/HtmlMgr.cpp.
    template <class Service>
    Service& service() {
        if (Service* existing = find_service<Service>()) return *existing;
        if constexpr (std::is_base_of_v<ObjectBase, Service>) {
            set_service<Service>(make_object<Service>());
        } else {
            store_service(&service_key<Service>, std::make_shared<Service>());
        }
        return *find_service<Service>();
    }

    // Installs a counted service under its interface, such as the network service. Null removes it.
    template <class Service>
    void set_service(std::type_identity_t<ObjectPtr<Service>> object) {
        const auto holder = std::make_shared<ObjectPtr<Service>>(std::move(object));
        store_service(&service_key<Service>, std::shared_ptr<void>(holder, holder->get()));
    }

    // Null when it has not been made or installed.
    template <class Service>
    Service* find_service() const {
        return static_cast<Service*>(stored_service(&service_key<Service>));
    }

    // Each text field holds one of these ids.
    IdPool id_pool;
    // What the host passed to OvInitVideoDelegate.
    std::array<void*, 4> video_delegate{};
    // Whether stack traces are rewritten through source maps.
    bool use_source_map = false;

    Signal<> sigOnServicesCreated;
    Signal<> sigOnShutdown;    // Every service is still there.
    Signal<> sigOnFrameStart;  // First thing in the plug-in's tick.
    Signal<> sigOnFrame;       // Last thing in the plug-in's tick.
    Signal<H5Window*, script::ScriptState*> sigOnScriptStateCreated;
    Signal<H5Window*, script::ScriptState*> sigOnScriptStateDestroyed;  // Right before the teardown.
    Signal<net::XMLHttpRequest*, LifeTimeArg> sigOnXMLHttpRequestLifeTime;
    Signal<net::WebSocket*, LifeTimeArg> sigOnWebSocketLifeTime;
    Signal<> sigOnEnterBackground;
    Signal<> sigOnEnterForeground;

private:
    struct ServiceEntry {
        const void* key;
        std::shared_ptr<void> object;
    };

    // Its address stands for the type.
    template <class Service>
    static inline char service_key = 0;

    Container();
    ~Container();

    void store_service(const void* key, std::shared_ptr<void> object);
    void* stored_service(const void* key) const;
    void release_services();

    ObjectPtr<DataStreamMgr> data_stream_mgr_;
    ObjectPtr<AssetMgr> asset_mgr_;
    std::vector<ServiceEntry> services_;  // In order of creation.
};

}  // namespace orvane
