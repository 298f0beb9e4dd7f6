#include "core/helper/services/Container.h"

#include "core/helper/data/AssetMgr.h"
#include "core/helper/data/DataStreamMgr.h"

namespace orvane {
namespace {

Container* g_container = nullptr;
std::string g_writeable_path;

}  // namespace

Container::Container()
    : data_stream_mgr_(make_object<DataStreamMgr>()), asset_mgr_(make_object<AssetMgr>()) {}

Container::~Container() = default;

Container& Container::instance() {
    return g_container ? *g_container : create(nullptr);
}

Container* Container::get() {
    return g_container;
}

Container& Container::create(void (*add_services)(Container&)) {
    if (!g_container) g_container = new (Site{OV_SITE}) Container;
    if (add_services) add_services(*g_container);
    g_container->sigOnServicesCreated.emit();
    return *g_container;
}

void Container::destroy() {
    if (!g_container) return;
    g_container->data_stream_mgr_->refuse_requests();
    g_container->sigOnShutdown.emit();
    g_container->release_services();
    delete std::exchange(g_container, nullptr);
}

// The two managers are emptied rather than released, so that every destructor can still reach them.
void Container::release_services() {
    asset_mgr_->clear();
    while (!services_.empty()) {
        const ServiceEntry last = std::move(services_.back());
        services_.pop_back();
    }
    data_stream_mgr_->removeLoaders();
}

std::string Container::getWriteablePath() {
    return g_writeable_path;
}

void Container::setWriteablePath(std::string_view path) {
    g_writeable_path = path;
}

void Container::store_service(const void* key, std::shared_ptr<void> object) {
    for (ServiceEntry& entry : services_) {
        if (entry.key == key) return entry.object.swap(object);
    }
    services_.push_back({key, std::move(object)});
}

void* Container::stored_service(const void* key) const {
    for (const ServiceEntry& entry : services_) {
        if (entry.key == key) return entry.object.get();
    }
    return nullptr;
}

}  // namespace orvane
