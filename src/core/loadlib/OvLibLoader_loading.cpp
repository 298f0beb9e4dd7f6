// From a library's name to its module, and back to a freed library.
#include <algorithm>

#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/loadlib/OvLibLoader.h"
#include "core/loadlib/OvLibModule.h"
#include "core/script/ScriptState.h"
#include "platform/paths.h"

namespace orvane::loadlib {
namespace {

std::string entry_symbol(const std::string& name) {
    return "reg_" + name;
}

const OvLibInfo* call_entry(void* entry) {
    return reinterpret_cast<OvLibInfo* (*)()>(entry)();
}

}  // namespace

std::string OvLibLoader::GetLibModuleName(std::string_view requested_name) {
    if (!contains(requested_name, '.')) return std::string(requested_name);
    const std::string_view file_name = path_file_name(requested_name);
    return std::string(file_name.substr(0, file_name.find('.')));
}

std::string OvLibLoader::GetLibModuleKey(std::string_view name, JSContext* ctx) {
    return std::string(name) + '_' + std::to_string(script::get_context_id(ctx));
}

script::ScriptVar OvLibLoader::ImportLibModule(JSContext* ctx, const std::string& requested_name,
                                               std::string_view dependencies) {
    const LibraryCall call;
    const std::string name = GetLibModuleName(requested_name);
    if (const auto loaded = modules_.find(GetLibModuleKey(name, ctx)); loaded != modules_.end()) {
        script::ScriptVar object = loaded->second->GetModuleObject();
        log::debug("Find load lib %s", name.c_str());
        return object;
    }

    const OvLibInfo* info = FindStaticLibInfor(name);
    bool from_shared = false;
    if (!info) {
        info = GetSharedLibInfor(requested_name, dependencies);
        from_shared = info != nullptr;
    }
    if (!info) info = FindProcessLibInfor(name);

    if (info) {
        if (BeCheckOvLinInfor(info)) return CreateLibModule(ctx, name, *info, from_shared);
        process_libs_.erase(name);
        log::error("ImportLibModule lib:%s error", requested_name.c_str());
    }
    log::error("OvLibLoader::ImportLibModule error can not found library informaiton:%s for each path:%s",
               requested_name.c_str(), lib_path_.GetLibPath().c_str());
    return script::ScriptVar::null(ctx);
}

const OvLibInfo* OvLibLoader::GetSharedLibInfor(const std::string& requested_name,
                                                std::string_view dependencies) {
    const auto loaded = shared_libs_.find(GetLibModuleName(requested_name));
    if (loaded == shared_libs_.end()) return LoadSharedLibModule(requested_name, dependencies);
    ++loaded->second.module_count;
    loaded->second.free_when_idle = false;
    return loaded->second.info;
}

const OvLibInfo* OvLibLoader::LoadSharedLibModule(const std::string& requested_name,
                                                  std::string_view dependencies) {
    SharedLib library{.module_count = 1};
    std::vector<std::string> dependency_names;
    if (!dependencies.empty()) split_string_to(dependencies, dependency_names, ";", false);
    for (const std::string& dependency : dependency_names) {
        if (const DllHandle loaded = lib_path_.load(dependency); loaded.handle) {
            library.dependencies.push_back(loaded);
        } else {
            log::error("LoadSharedLibModule :%s error,can not loaded depend lib:%s", requested_name.c_str(),
                       dependency.c_str());
        }
    }

    library.handle = lib_path_.load(requested_name);
    if (library.handle.handle) {
        log::debug("Start LoadSharedLibModule ----:%s ", requested_name.c_str());
        library.info = LoadRegEntry(requested_name, library.handle);
    }
    if (library.info) {
        shared_libs_[GetLibModuleName(requested_name)] = library;
    } else {
        for (const DllHandle dependency : library.dependencies) dllmgr::FreeDllHandle(dependency);
        if (library.handle.handle) dllmgr::FreeDllHandle(library.handle);
    }
    return library.info;
}

const OvLibInfo* OvLibLoader::LoadRegEntry(const std::string& requested_name, DllHandle library) {
    const char* shown_name = requested_name.c_str();
    const std::string symbol = entry_symbol(GetLibModuleName(requested_name));
    void* entry = dllmgr::GetDllProcAddress(library, symbol);
    if (!entry) {
        log::error("lib module can not load lib:%s process:%s ", shown_name, symbol.c_str());
        return nullptr;
    }
    if (const OvLibInfo* info = call_entry(entry); BeCheckOvLinInfor(info)) return info;
    log::error("LoadSharedLibModule lib:%s error please make sure you lib namespace was %s", shown_name,
               shown_name);
    return nullptr;
}

const OvLibInfo* OvLibLoader::FindProcessLibInfor(const std::string& name) {
    void* entry = dllmgr::FindProcessSymbol(entry_symbol(name));
    // Remembered so that its custom values find their way back.
    return entry ? process_libs_[name] = call_entry(entry) : nullptr;
}

script::ScriptVar OvLibLoader::CreateLibModule(JSContext* ctx, const std::string& name, const OvLibInfo& info,
                                               bool from_shared) {
    const std::string key = GetLibModuleKey(name, ctx);
    std::unique_ptr<OvLibModule>& entry = modules_[key];
    entry = std::make_unique<OvLibModule>(name, key, next_module_id_++, info, from_shared);
    OvLibModule& module = *entry;

    script::ScriptVar object = module.RegistModuleMember(ctx);
    log::debug("Loader loaded module success %s", name.c_str());
    module.notify(&OvLibContextFuns::pfun_context_created_, ctx);
    return object;
}

bool OvLibLoader::UnloadLibModule(JSContext* ctx, const std::string& key, bool teardown) {
    const LibraryCall call;
    const auto entry = modules_.find(key);
    if (entry == modules_.end() || !entry->second->begin_unloading()) {
        log::error("free lib error,can not found lib %s ", key.c_str());
        return false;
    }
    OvLibModule& module = *entry->second;
    log::debug("Unload lib %s", module.name().c_str());
    module.Reset(ctx);

    if (const auto shared = shared_libs_.find(module.name());
        module.from_shared() && shared != shared_libs_.end()) {
        SharedLib& library = shared->second;
        library.free_when_idle = --library.module_count == 0 && !teardown;
    }
    unloaded_modules_.push_back(std::move(modules_.extract(entry).mapped()));
    return true;
}

void OvLibLoader::free_unloaded() {
    const auto is_due = [](const auto& entry) { return entry.second.free_when_idle; };
    while (!unloaded_modules_.empty()) {
        unloaded_modules_.clear();
        // An unload callback may change the table, so each search starts afresh.
        for (auto due = std::ranges::find_if(shared_libs_, is_due); due != shared_libs_.end();
             due = std::ranges::find_if(shared_libs_, is_due)) {
            FreeSharedLib(shared_libs_.extract(due).mapped());
        }
    }
}

void OvLibLoader::FreeSharedLib(const SharedLib& library) {
    if (library.info->pfun_unload_ && !library.handle.already_loaded) library.info->pfun_unload_();
    for (const DllHandle dependency : library.dependencies) {
        if (!dllmgr::FreeDllHandle(dependency)) log::error("free lib depandece handle error ");
    }
    if (!dllmgr::FreeDllHandle(library.handle)) log::error("free lib handle error ");
}

void OvLibLoader::FreeAllSharedLibs() {
    for (const auto& [name, library] : std::exchange(shared_libs_, {})) FreeSharedLib(library);
}

void OvLibLoader::DeleteAllLibModules() {
    // A module lets go of custom values as it dies, and their library may then look for modules.
    const auto doomed = std::exchange(modules_, {});
    unloaded_modules_.clear();
}

}  // namespace orvane::loadlib
