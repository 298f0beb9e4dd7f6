// The registry of extension libraries, and of the modules that pages have made from them. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/public/km_alloc.h"
#include "core/loadlib/LibPath.h"

struct JSContext;
struct OvLibInfo;

namespace orvane::script {
class ScriptState;
class ScriptVar;
}  // namespace orvane::script

namespace orvane::loadlib {

class OvLibModule;

class OvLibLoader : public TrackedAllocation {
public:
    // Creates the registry on first use.
    static OvLibLoader& getInstance();
    // Null when there is none.
    static OvLibLoader* get();
    // Deletes the modules and frees the libraries. A registry with static libraries stays for the next start.
    static void destroy_instance();

    // Connects to the service container's signals and adds the default search path.
    void register_window_hook();

    bool AddStaticLibInfor(const std::string& name, OvLibInfo* info);
    // Whether the record is one of this interface version; if not, the log says why.
    static bool BeCheckOvLinInfor(const OvLibInfo* info);
    // The record of a library that is registered or loaded, or null.
    const OvLibInfo* FindLibInfor(const std::string& name) const;

    // The context's module object for that library, made on first use; null when there is no such library.
    // `dependencies` are names separated by ';', which are loaded first if the library comes from disk.
    script::ScriptVar ImportLibModule(JSContext* ctx, const std::string& requested_name,
                                      std::string_view dependencies);
    // The module stops working at once. With `teardown`, its library stays loaded for the next page.
    bool UnloadLibModule(JSContext* ctx, const std::string& key, bool teardown);
    OvLibModule* FindLibModuleById(uint32_t id) const;

    // "plugins/net.x64.dll" is known as "net", and its module in context 3 as "net_3".
    static std::string GetLibModuleName(std::string_view requested_name);
    static std::string GetLibModuleKey(std::string_view name, JSContext* ctx);

    LibPath& lib_path() { return lib_path_; }

private:
    friend class LibraryCall;

    struct SharedLib {
        const OvLibInfo* info = nullptr;
        DllHandle handle;
        std::vector<DllHandle> dependencies;
        uint32_t module_count = 0;
        bool free_when_idle = false;
    };

    OvLibLoader();
    ~OvLibLoader();

    void OnScriptCreate(script::ScriptState* state);
    void OnScriptRelease(script::ScriptState* state);
    void on_frame();
    // Visits, in key order, the modules that are loaded now and still are when their turn comes.
    template <class Visitor>
    void for_each_module(Visitor visit);

    const OvLibInfo* FindStaticLibInfor(const std::string& name) const;
    const OvLibInfo* GetSharedLibInfor(const std::string& requested_name, std::string_view dependencies);
    const OvLibInfo* LoadSharedLibModule(const std::string& requested_name, std::string_view dependencies);
    static const OvLibInfo* LoadRegEntry(const std::string& requested_name, DllHandle library);
    const OvLibInfo* FindProcessLibInfor(const std::string& name);
    script::ScriptVar CreateLibModule(JSContext* ctx, const std::string& name, const OvLibInfo& info,
                                      bool from_shared);

    void free_unloaded();
    static void FreeSharedLib(const SharedLib& library);
    void FreeAllSharedLibs();
    void DeleteAllLibModules();

    LibPath lib_path_;
    // By name.
    std::map<std::string, const OvLibInfo*> static_libs_;
    std::map<std::string, const OvLibInfo*> process_libs_;
    std::map<std::string, SharedLib> shared_libs_;
    // By key.
    std::map<std::string, std::unique_ptr<OvLibModule>> modules_;
    // Reset already, but a call into them may still be running.
    std::vector<std::unique_ptr<OvLibModule>> unloaded_modules_;
    uint32_t next_module_id_ = 1;
};

// Marks a stretch during which a library's code may be running. Script may unload anything meanwhile, so
// modules are deleted and libraries freed only when the outermost one ends.
class LibraryCall {
public:
    enum class Ending {
        FreeUnloaded,
        // The caller may be the library itself: what was unloaded waits, at most until the next tick.
        KeepUnloaded,
    };

    explicit LibraryCall(Ending ending = Ending::FreeUnloaded) : ending_(ending) { ++depth_; }
    ~LibraryCall();
    LibraryCall(const LibraryCall&) = delete;
    LibraryCall& operator=(const LibraryCall&) = delete;

private:
    static inline int depth_ = 0;
    const Ending ending_;
};

}  // namespace orvane::loadlib
