// Per-class instance counters, shown by the developer tools. Safe on any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace orvane {

struct ClassStats {
    std::atomic<uint32_t> live{0};
    std::atomic<uint32_t> created{0};

    // The record of a class, zeroed on first use. Its address is valid for the life of the process.
    static ClassStats* get(std::string_view class_name);
    // Restarts the statistics at shutdown. Objects that outlive it stay counted, as they still have to
    // count themselves out.
    static void clear_all();
};

// A class name as a template argument.
template <size_t Size>
struct ClassName {
    constexpr ClassName(const char (&name)[Size]) {
        for (size_t i = 0; i < Size; ++i) text[i] = name[i];
    }
    char text[Size];
};

// A member that counts the instances of its owner:
//     [[no_unique_address]] InstanceCounter<"H5Element"> instance_counter_;
template <ClassName Name>
class InstanceCounter {
public:
    InstanceCounter() {
        ++stats().live;
        ++stats().created;
    }
    InstanceCounter(const InstanceCounter&) : InstanceCounter() {}
    InstanceCounter& operator=(const InstanceCounter&) { return *this; }
    ~InstanceCounter() { --stats().live; }

private:
    static ClassStats& stats() {
        static ClassStats* const record = ClassStats::get(Name.text);
        return *record;
    }
};

}  // namespace orvane
