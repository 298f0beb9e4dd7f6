// Profiling hooks. They forward to the back end installed with GlobalVar::setProfiler and do nothing
// without one. Any thread may call them.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/compiler.h"

// Opens a zone until the end of the scope: OV_PROFILE_ZONE("orvane::H5Window::tick"), optionally with a
// section label as second argument. Without a back end it costs one test.
#define OV_PROFILE_ZONE(...) \
    const ::orvane::Profiler::Zone OV_PROFILE_ZONE_NAME(__LINE__)(__LINE__, __FILE_NAME__, __VA_ARGS__)
#define OV_PROFILE_ZONE_NAME(line) OV_PROFILE_ZONE_JOIN(line)
#define OV_PROFILE_ZONE_JOIN(line) profile_zone_##line

namespace orvane {

// A back end. It is called from the main thread and from the workers.
class IProfiler {
public:
    virtual void enable() = 0;
    virtual bool isEnabled() = 0;
    virtual void frameMark() = 0;
    virtual void frameMarkStart(const char* section) = 0;
    virtual void frameMarkEnd(const char* section) = 0;
    virtual void begin(uint32_t line, const char* file, const char* function, const char* label) = 0;
    virtual void end() = 0;
    virtual void enterScript() = 0;
    virtual void leaveScript() = 0;
    virtual void logOutput(const char* text) = 0;
    virtual void allocTag(void* address, uint64_t size, const char* site) = 0;
    virtual void freeTag(void* address, const char* site) = 0;
    virtual ~IProfiler() = default;
};

namespace Profiler {

// A back end that ignores everything; real ones override what they record.
class ExtProfiler : public IProfiler {
public:
    void enable() override { enabled = true; }
    bool isEnabled() override { return false; }
    void frameMark() override {}
    void frameMarkStart(const char*) override {}
    void frameMarkEnd(const char*) override {}
    void begin(uint32_t, const char*, const char*, const char*) override {}
    void end() override {}
    void enterScript() override {}
    void leaveScript() override {}
    void logOutput(const char*) override {}
    void allocTag(void*, uint64_t, const char*) override {}
    void freeTag(void*, const char*) override {}

    bool enabled = false;
};

// Written by GlobalVar only.
extern std::atomic<ExtProfiler*> installed_backend;

inline ExtProfiler* backend() {
    return installed_backend.load(std::memory_order_acquire);
}

OV_EXPORT void begin(uint32_t line, const char* file, const char* function, const char* label);
OV_EXPORT void end();
OV_EXPORT void frameMark();
OV_EXPORT void frameMarkStart(const char* section);
OV_EXPORT void frameMarkEnd(const char* section);
OV_EXPORT void enterScript();
OV_EXPORT void leaveScript();
OV_EXPORT void logOutput(const char* text);
OV_EXPORT void allocTag(void* address, uint64_t size, const char* site);
OV_EXPORT void freeTag(void* address, const char* site);

// The zone of code outside the plug-in library.
class OV_EXPORT Watcher {
public:
    Watcher(uint32_t line, const char* file, const char* function, const char* label = nullptr);
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&);
    ~Watcher();
};

// The engine's own, inlined form of Watcher; see OV_PROFILE_ZONE.
class Zone {
public:
    Zone(uint32_t line, const char* file, const char* function, const char* label = nullptr)
        : backend_(backend()) {
        if (backend_) [[unlikely]]
            backend_->begin(line, file, function, label);
    }
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;
    ~Zone() {
        if (backend_) [[unlikely]]
            backend_->end();
    }

private:
    ExtProfiler* const backend_;
};

}  // namespace Profiler
}  // namespace orvane
