#include "platform/thread.h"

#include <pthread.h>

namespace orvane {

void name_current_thread(const std::string& name) {
    constexpr size_t kLongestName = 15;
    pthread_setname_np(pthread_self(), name.substr(0, kLongestName).c_str());
}

struct Thread::Native {
    static void* main(void* self) {
        const Native& native = *static_cast<Native*>(self);
        name_current_thread(native.name);
        native.entry();
        return nullptr;
    }

    std::string name;
    std::function<void()> entry;
    pthread_t handle{};
};

Thread::Thread() = default;

Thread::~Thread() {
    join();
}

bool Thread::start(std::string name, size_t stack_bytes, std::function<void()> entry) {
    pthread_attr_t attributes;
    if (running() || pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, stack_bytes);

    auto native = std::make_unique<Native>(Native{std::move(name), std::move(entry)});
    if (pthread_create(&native->handle, &attributes, &Native::main, native.get()) == 0)
        native_ = std::move(native);
    pthread_attr_destroy(&attributes);
    return running();
}

void Thread::join() {
    if (!running()) return;
    pthread_join(native_->handle, nullptr);
    native_.reset();
}

namespace {

StackLimits read_stack_limits() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return {};
    void* base = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attributes, &base, &size);
    pthread_attr_destroy(&attributes);
    const auto low = reinterpret_cast<uintptr_t>(base);
    return {low, low + size};
}

}  // namespace

StackLimits current_stack_limits() {
    // A thread's stack stays where it is, and for the main thread the C library reads the process's memory
    // map to find it, which every page load would otherwise do again.
    thread_local const StackLimits limits = read_stack_limits();
    return limits;
}

}  // namespace orvane
