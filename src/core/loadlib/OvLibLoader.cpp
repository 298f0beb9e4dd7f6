// The registry's life cycle, static registration, and the hooks into pages and frames.
#include "core/loadlib/OvLibLoader.h"

#include "common/public/activity.h"
#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/helper/profiling/trace.h"
#include "core/helper/services/Container.h"
#include "core/loadlib/OvLibModule.h"
#include "core/loadlib/loader_globals.h"
#include "core/script/ScriptState.h"

namespace orvane::loadlib {
namespace {

OvLibLoader* g_lib_loader = nullptr;

// Traced as well, since a host may register libraries before there is a log.
bool refuse_record(const std::string& message) {
    trace_print("loadlib", "%s", message.c_str());
    log::error("%s", message.c_str());
    return false;
}

const OvLibInfo* record_named(const std::map<std::string, const OvLibInfo*>& table, const std::string& name) {
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

}  // namespace

LibraryCall::~LibraryCall() {
    // Freeing still counts as part of this call, since it reaches the libraries too.
    if (depth_ == 1 && ending_ == Ending::FreeUnloaded && g_lib_loader) g_lib_loader->free_unloaded();
    --depth_;
}

OvLibLoader::OvLibLoader() = default;
OvLibLoader::~OvLibLoader() = default;

OvLibLoader& OvLibLoader::getInstance() {
    if (!g_lib_loader) g_lib_loader = new (Site{OV_SITE}) OvLibLoader;
    return *g_lib_loader;
}

OvLibLoader* OvLibLoader::get() {
    return g_lib_loader;
}

void OvLibLoader::destroy_instance() {
    if (!g_lib_loader) return;
    const bool stays = !g_lib_loader->static_libs_.empty();
    if (stays) log::debug("OvLibLoader hava static lib register,do not destroy");
    g_lib_loader->DeleteAllLibModules();
    g_lib_loader->FreeAllSharedLibs();
    if (!stays) delete std::exchange(g_lib_loader, nullptr);
}

bool OvLibLoader::BeCheckOvLinInfor(const OvLibInfo* info) {
    const auto refuse = [](const std::string& reason) {
        return refuse_record("OvLibLoader::BeCheckOvLinInfor " + reason);
    };
    if (!info) return refuse(" p_lib_infor null");
    if (info->un_lib_size != sizeof *info) {
        return refuse(string_format("size  error lib_size:%d cur_size:%zu", info->un_lib_size, sizeof *info));
    }
    if (!info->pfun_hd_version_ || !info->pfun_name_) return refuse("pfun_hd_version_ null");
    const std::string version(view_of(info->pfun_hd_version_()));
    return version == OV_LIB_VERSION ||
           refuse("version error lib_ver:" + version + " cur_ver:" OV_LIB_VERSION);
}

bool OvLibLoader::AddStaticLibInfor(const std::string& name, OvLibInfo* info) {
    if (static_libs_.contains(name)) {
        return refuse_record("OvLibLoader::AddStaticLibInfor " + name + " error already loaded");
    }
    if (!BeCheckOvLinInfor(info)) {
        log::error("AddStaticLibInfor lib:%s error", name.c_str());
        return false;
    }
    static_libs_[name] = info;
    return true;
}

const OvLibInfo* OvLibLoader::FindStaticLibInfor(const std::string& name) const {
    return record_named(static_libs_, name);
}

const OvLibInfo* OvLibLoader::FindLibInfor(const std::string& name) const {
    if (const OvLibInfo* info = FindStaticLibInfor(name)) return info;
    const auto shared = shared_libs_.find(name);
    return shared != shared_libs_.end() ? shared->second.info : record_named(process_libs_, name);
}

OvLibModule* OvLibLoader::FindLibModuleById(uint32_t id) const {
    for (const auto& [key, module] : modules_) {
        if (module->id() == id) return module.get();
    }
    return nullptr;
}

void OvLibLoader::register_window_hook() {
    Container& container = Container::instance();
    container.sigOnScriptStateCreated.connect(
        [this](H5Window*, script::ScriptState* state) { OnScriptCreate(state); });
    container.sigOnScriptStateDestroyed.connect(
        [this](H5Window*, script::ScriptState* state) { OnScriptRelease(state); });
    container.sigOnFrame.connect([this] { on_frame(); });
    lib_path_.AddDefaultLibPaths();
}

template <class Visitor>
void OvLibLoader::for_each_module(Visitor visit) {
    const LibraryCall call;
    const uint32_t first_new_id = next_module_id_;
    for (auto entry = modules_.begin(); entry != modules_.end();) {
        OvLibModule& module = *entry->second;
        if (module.id() < first_new_id) visit(module);
        entry = modules_.upper_bound(module.key());
    }
}

void OvLibLoader::OnScriptCreate(script::ScriptState* state) {
    if (!state) return;
    define_loader_globals(state->context());
    for_each_module([&](OvLibModule& module) {
        module.notify(&OvLibContextFuns::pfun_context_created_, state->context());
    });
}

void OvLibLoader::OnScriptRelease(script::ScriptState* state) {
    if (!state) return;
    JSContext* ctx = state->context();
    // Unloading can run listeners, and they can load more.
    uint32_t seen_until;
    do {
        seen_until = next_module_id_;
        for_each_module([&](OvLibModule& module) {
            if (module.context() == ctx) UnloadLibModule(ctx, module.key(), /*teardown=*/true);
        });
    } while (seen_until != next_module_id_);
}

void OvLibLoader::on_frame() {
    // A library's frame hook holds the page's context and may change what it shows, unseen by the engine.
    for_each_module([](OvLibModule& module) {
        if (module.notify(&OvLibContextFuns::pfun_frame_, module.info())) activity::note();
    });
}

}  // namespace orvane::loadlib

bool orvane_register_static_lib(const char* name, OvLibInfo* info) {
    return orvane::loadlib::OvLibLoader::getInstance().AddStaticLibInfor(name ? name : "", info);
}
