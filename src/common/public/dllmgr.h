// Loading of dynamic libraries through a list of loading processes. Main thread only.
#pragma once

#include <string_view>

#include "platform/library.h"

namespace orvane {

// One way of loading libraries. The base refuses everything.
class OvDllProcess {
public:
    virtual ~OvDllProcess() = default;
    virtual ModuleHandle load(const char* path) { return nullptr; }
    virtual bool free(ModuleHandle handle) { return false; }
    virtual void* get_proc_address(ModuleHandle handle, const char* name) { return nullptr; }
};

struct DllHandle {
    ModuleHandle handle = nullptr;
    // A module of the same file name was in the process before the load, so it is not ours to free.
    bool already_loaded = false;
};

namespace dllmgr {

// The system's loader. One is always registered.
class OvDefaultProcess : public OvDllProcess {
public:
    ModuleHandle load(const char* path) override;
    bool free(ModuleHandle handle) override;
    void* get_proc_address(ModuleHandle handle, const char* name) override;
};

// The process, which is not owned, is asked before those registered earlier. Returns its argument.
OvDllProcess* register_process(OvDllProcess* process);
bool unregister_process(OvDllProcess* process);

// Unless `force` is set, a module that is in the process already is reused. The handle is null on failure.
DllHandle LoadDllHandle(std::string_view path, bool force);
// A handle is recorded once however often it was loaded, so only its first release succeeds.
bool FreeDllHandle(DllHandle library);
void* GetDllProcAddress(DllHandle library, std::string_view name);

// Only the path's file name counts.
bool IsModuleLoaded(std::string_view path, ModuleHandle& existing);
// Looks among the exports of the host executable, then among the plug-in's.
void* FindProcessSymbol(std::string_view name);

}  // namespace dllmgr
}  // namespace orvane
