// A pool of small ids.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

namespace orvane {

// Hands out 0, 1, 2 and so on; the id that was given back last is the next one handed out.
class IdPool {
public:
    static constexpr uint16_t kCapacity = 32767;
    static constexpr uint16_t kNoId = 0xFFFF;

    // kNoId when all are taken.
    uint16_t acquire();
    // Ignores an id that is not taken.
    void release(uint16_t id);

private:
    std::bitset<kCapacity> taken_;
    std::vector<uint16_t> returned_;
    uint16_t next_fresh_ = 0;
};

}  // namespace orvane
