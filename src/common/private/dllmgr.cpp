/*
 * Loads libraries through a list of OvDllProcess objects and remembers which of them each handle
 * belongs to. Freeing a library or looking up its symbols then goes back to that same process. The
 * list starts with one that uses the platform's own loader, and registered ones are put in front
 * of it. The caller keeps the returned DllHandle, because its already_loaded flag decides what
 * freeing does.
 */
#include "common/public/dllmgr.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/public/NeverDestroyed.h"
#include "common/public/log.h"
#include "platform/paths.h"

namespace orvane::dllmgr {
namespace {

std::vector<OvDllProcess*>& process_list() {
    struct Processes {
        OvDefaultProcess system;
        // The list points at its sibling member, so this struct must stay where it was built.
        std::vector<OvDllProcess*> list{&system};
    };
    static NeverDestroyed<Processes> processes;
    return processes->list;
}

// The process that first loaded each live handle.
std::map<ModuleHandle, OvDllProcess*>& handle_map() {
    static NeverDestroyed<std::map<ModuleHandle, OvDllProcess*>> handles;
    return *handles;
}

}  // namespace

ModuleHandle OvDefaultProcess::load(const char* path) {
    LibraryError error;
    const ModuleHandle handle = open_library(path, error);
    if (!handle) {
        log::debug("LoadLibraryExW GetLastError:%d, FileName:%s", error.code, path);
        if (!error.reason.empty()) log::debug("%s", error.reason.c_str());
    }
    return handle;
}

bool OvDefaultProcess::free(ModuleHandle handle) {
    return close_library(handle);
}

void* OvDefaultProcess::get_proc_address(ModuleHandle handle, const char* name) {
    return find_library_symbol(handle, name);
}

OvDllProcess* register_process(OvDllProcess* process) {
    // The newest process goes to the front and is the first to be asked for a library.
    if (process) process_list().insert(process_list().begin(), process);
    return process;
}

// Entries in handle_map still point at the process afterwards, so it has to outlive the libraries
// it loaded.
bool unregister_process(OvDllProcess* process) {
    std::vector<OvDllProcess*>& processes = process_list();
    const auto found = std::find(processes.begin(), processes.end(), process);
    if (found == processes.end()) return false;
    processes.erase(found);
    return true;
}

DllHandle LoadDllHandle(std::string_view path, bool force) {
    ModuleHandle existing = nullptr;
    const bool already_loaded = IsModuleLoaded(path, existing);

    // A library's initialisers may register a process of their own.
    const std::vector<OvDllProcess*> processes = process_list();
    for (OvDllProcess* process : processes) {
        // Without force, a library that is already present is not opened again; its handle goes to
        // the first process in the list unless the map has an entry for it.
        const ModuleHandle handle = existing && !force ? existing : process->load(std::string(path).c_str());
        if (!handle) continue;
        handle_map().emplace(handle, process);
        return {handle, already_loaded};
    }
    return {nullptr, already_loaded};
}

bool FreeDllHandle(DllHandle library) {
    const auto entry = handle_map().find(library.handle);
    if (entry == handle_map().end()) {
        log::error("FreeDllHandle error, can not found handle process");
        return false;
    }
    // When the library was there before the load, only the entry is dropped and nothing is closed.
    // If closing fails, the entry stays, so the call can be repeated.
    if (!library.already_loaded && !entry->second->free(library.handle)) {
        log::error("FreeDllHandle error, can not FreeDllHandle handle");
        return false;
    }
    // Closing may run code that changes the map, and erasing by key works even if the entry has
    // gone by then.
    handle_map().erase(library.handle);
    return true;
}

void* GetDllProcAddress(DllHandle library, std::string_view name) {
    const auto entry = handle_map().find(library.handle);
    if (entry == handle_map().end()) return nullptr;
    return entry->second->get_proc_address(library.handle, std::string(name).c_str());
}

bool IsModuleLoaded(std::string_view path, ModuleHandle& existing) {
    existing = find_loaded_library(path_file_name(path));
    return existing != nullptr;
}

void* FindProcessSymbol(std::string_view name) {
    return find_process_symbol(std::string(name).c_str());
}

}  // namespace orvane::dllmgr
