#include "platform/thread.h"

#include <pthread.h>

#include <atomic>

#include "platform/native.h"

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

std::atomic<uintptr_t> main_thread_pointer{0};

namespace {

uintptr_t current_thread_pointer() {
    return reinterpret_cast<uintptr_t>(__builtin_thread_pointer());
}

// The main thread holds its pointer under this key, so that the pointer is forgotten when the thread ends.
// exit() runs no key's destructor: the thread that exits stays the main thread to the last.
class MainThreadEnd {
public:
    MainThreadEnd() : created_(pthread_key_create(&key_, &forget) == 0) {}
    // The library may be unloaded while the thread lives on.
    ~MainThreadEnd() {
        if (created_) pthread_key_delete(key_);
    }

    // Without a key the pointer is kept: only a thread that starts after this one ended could take it.
    void watch(uintptr_t pointer) {
        if (created_) pthread_setspecific(key_, reinterpret_cast<void*>(pointer));
    }

private:
    // A later main thread has a pointer of its own.
    static void forget(void* pointer) {
        uintptr_t ended = reinterpret_cast<uintptr_t>(pointer);
        main_thread_pointer.compare_exchange_strong(ended, 0);
    }

    pthread_key_t key_{};
    const bool created_;
};

}  // namespace

void native::record_main_thread() {
    static MainThreadEnd end;
    const uintptr_t pointer = current_thread_pointer();
    end.watch(pointer);
    main_thread_pointer = pointer;
}

StackLimits current_stack_limits() {
    // A thread's stack stays where it is, and for the main thread the C library reads the process's memory
    // map to find it, which every page load would otherwise do again.
    thread_local const StackLimits limits = read_stack_limits();
    return limits;
}

}  // namespace orvane
