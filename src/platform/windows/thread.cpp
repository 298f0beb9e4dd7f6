#include "platform/thread.h"

#include <process.h>
#include <windows.h>

#include "platform/native.h"
#include "platform/windows/wide.h"

namespace orvane {
namespace {

// Both calls are newer than some systems that the library runs on, so they are looked up by name.
template <typename Function>
Function kernel_function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

void name_this_thread(const std::string& name) {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, const wchar_t*);
    static const auto set_description = kernel_function<SetDescription>("SetThreadDescription");
    if (set_description) set_description(GetCurrentThread(), windows::to_wide(name).c_str());
}

}  // namespace

void name_current_thread(const std::string& name) {
    name_this_thread(name);
}

// Here is_main_thread compares the ids, which no thread shares with an earlier one.
void native::record_main_thread() {}

struct Thread::Native {
    static unsigned __stdcall main(void* self) {
        const Native& native = *static_cast<Native*>(self);
        name_this_thread(native.name);
        native.entry();
        return 0;
    }

    std::string name;
    std::function<void()> entry;
    HANDLE handle = nullptr;
};

Thread::Thread() = default;

Thread::~Thread() {
    join();
}

bool Thread::start(std::string name, size_t stack_bytes, std::function<void()> entry) {
    if (running()) return false;
    auto native = std::make_unique<Native>(Native{std::move(name), std::move(entry)});
    // The whole size is reserved; pages are committed as the stack grows into them.
    const uintptr_t handle = _beginthreadex(nullptr, static_cast<unsigned>(stack_bytes), &Native::main,
                                            native.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle == 0) return false;
    native->handle = reinterpret_cast<HANDLE>(handle);
    native_ = std::move(native);
    return true;
}

void Thread::join() {
    if (!running()) return;
    WaitForSingleObject(native_->handle, INFINITE);
    CloseHandle(native_->handle);
    native_.reset();
}

StackLimits current_stack_limits() {
    using GetLimits = void(WINAPI*)(PULONG_PTR, PULONG_PTR);
    static const auto get_limits = kernel_function<GetLimits>("GetCurrentThreadStackLimits");
    if (get_limits) {
        ULONG_PTR low = 0;
        ULONG_PTR high = 0;
        get_limits(&low, &high);
        return {low, high};
    }
    // Without the call: the reservation that holds this frame, from its base up to its last region.
    MEMORY_BASIC_INFORMATION region{};
    if (!VirtualQuery(&region, &region, sizeof region)) return {};
    const auto low = reinterpret_cast<uintptr_t>(region.AllocationBase);
    uintptr_t high = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    for (MEMORY_BASIC_INFORMATION next{}; VirtualQuery(reinterpret_cast<void*>(high), &next, sizeof next) &&
                                          next.AllocationBase == region.AllocationBase;)
        high += next.RegionSize;
    return {low, high};
}

}  // namespace orvane
