// Threads and their identity. Mutexes and semaphores are the standard library's.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvane {

// A named thread with a stack of a chosen size. Destruction joins it.
class Thread {
public:
    Thread();
    ~Thread();

    // False when it is running already or the system refuses.
    bool start(std::string name, size_t stack_bytes, std::function<void()> entry);
    void join();
    bool running() const { return native_ != nullptr; }

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

// Names the calling thread, for debuggers and profilers; on Linux the first 15 bytes.
void name_current_thread(const std::string& name);

// Never 0.
uint32_t getCurrentThreadId();
// Makes the calling thread the main thread.
void recordMainThreadId();
uint32_t getMainThreadId();

#if defined(_WIN32)
inline bool is_main_thread() {
    return getCurrentThreadId() == getMainThreadId();
}
#else
// The main thread's thread pointer while that thread lives, and 0 before and after. A thread that starts once
// another ended may get the ended one's pointer, but no two that run at once share one.
extern std::atomic<uintptr_t> main_thread_pointer;

// Every export asks, so this reads no thread-local storage, which in a shared library costs a call.
inline bool is_main_thread() {
    return reinterpret_cast<uintptr_t>(__builtin_thread_pointer()) == main_thread_pointer.load();
}
#endif

// The calling thread's stack, which grows from `high` down to `low`. Both are 0 when unknown.
struct StackLimits {
    uintptr_t low = 0;
    uintptr_t high = 0;
};
StackLimits current_stack_limits();

}  // namespace orvane
