/*
 * Forwards each profiling hook to the installed backend and does nothing when there is none. A
 * Watcher pairs the begin() of its construction with an end() when its scope is left, by a return
 * or an exception too.
 */
#include "common/public/Profiler.h"

namespace orvane::Profiler {

// Initialised at compile time, so a hook called from another file's static constructor reads null
// or a real backend, and no later initialiser overwrites one installed early.
constinit std::atomic<ExtProfiler*> installed_backend{nullptr};

void begin(uint32_t line, const char* file, const char* function, const char* label) {
    // The pointer is read once, so the test and the call use the same backend even if it is
    // swapped meanwhile.
    if (ExtProfiler* profiler = backend()) profiler->begin(line, file, function, label);
}

void end() {
    if (ExtProfiler* profiler = backend()) profiler->end();
}

void frameMark() {
    if (ExtProfiler* profiler = backend()) profiler->frameMark();
}

void frameMarkStart(const char* section) {
    if (ExtProfiler* profiler = backend()) profiler->frameMarkStart(section);
}

void frameMarkEnd(const char* section) {
    if (ExtProfiler* profiler = backend()) profiler->frameMarkEnd(section);
}

void enterScript() {
    if (ExtProfiler* profiler = backend()) profiler->enterScript();
}

void leaveScript() {
    if (ExtProfiler* profiler = backend()) profiler->leaveScript();
}

void logOutput(const char* text) {
    if (ExtProfiler* profiler = backend()) profiler->logOutput(text);
}

void allocTag(void* address, uint64_t size, const char* site) {
    if (ExtProfiler* profiler = backend()) profiler->allocTag(address, size, site);
}

void freeTag(void* address, const char* site) {
    if (ExtProfiler* profiler = backend()) profiler->freeTag(address, site);
}

Watcher::Watcher(uint32_t line, const char* file, const char* function, const char* label) {
    begin(line, file, function, label);
}

Watcher& Watcher::operator=(const Watcher&) = default;

Watcher::~Watcher() {
    end();
}

}  // namespace orvane::Profiler
