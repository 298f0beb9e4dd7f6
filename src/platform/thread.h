// Threads and their identity. Mutexes and semaphores are the standard library's.
#pragma once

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
inline bool is_main_thread() {
    return getCurrentThreadId() == getMainThreadId();
}

// The calling thread's stack, which grows from `high` down to `low`. Both are 0 when unknown.
struct StackLimits {
    uintptr_t low = 0;
    uintptr_t high = 0;
};
StackLimits current_stack_limits();

}  // namespace orvane
