// The 16-bit numbers that stand for the members of module objects. Main thread only, except for now().
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

namespace orvane::loadlib {

class MagicTable {
public:
    struct Member {
        uint32_t module_id = 0;  // 0 while the magic is free.
        uint32_t index = 0;
        uint64_t taken_at = 0;
    };

    static MagicTable& instance();

    // Released magics are reused first, oldest first. A full table gives one that never finds its member.
    uint16_t AllocMagic(uint32_t module_id, uint32_t member_index);
    void ReleaseMagic(uint16_t magic);

    // Null for a magic that is free.
    const Member* find(uint16_t magic) const;
    // A magic that is taken after this call has a greater `taken_at`.
    uint64_t now() const { return clock_; }

private:
    static constexpr uint16_t kCapacity = 65535;

    std::vector<Member> members_;  // By magic.
    std::deque<uint16_t> free_magics_;
    std::atomic<uint64_t> clock_ = 0;
};

}  // namespace orvane::loadlib
