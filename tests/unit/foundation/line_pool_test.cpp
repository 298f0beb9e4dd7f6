// A pool of blocks that each start a cache line: its blocks never overlap, a block given back is given out
// again, and a slab goes back to the heap once its last block does, unless it is the last with room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "common/public/LinePool.h"
#include "common/public/km_alloc.h"

namespace orvane {
namespace {

constexpr size_t kBlock = 7 * kCacheLineSize;

TEST(LinePool, GivesBlocksThatStartALineAndNeverOverlap) {
    LinePool pool(kBlock, OV_SITE);
    const size_t count = pool.blocks_per_slab() * 3 + 5;
    std::vector<unsigned char*> blocks;
    for (size_t i = 0; i < count; ++i) {
        auto* block = static_cast<unsigned char*>(pool.allocate());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kCacheLineSize, 0u) << i;
        std::memset(block, static_cast<int>(i & 0xff), kBlock);
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.slab_count(), 4u);
    std::vector<unsigned char*> sorted = blocks;
    std::ranges::sort(sorted);
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i] - sorted[i - 1], static_cast<ptrdiff_t>(kBlock));
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(blocks[i][0], i & 0xff) << i;
        EXPECT_EQ(blocks[i][kBlock - 1], i & 0xff) << i;
    }
    for (unsigned char* block : blocks) pool.release(block);
    EXPECT_EQ(pool.slab_count(), 1u);
    pool.release(nullptr);
}

TEST(LinePool, FreesASlabOnceItsLastBlockGoesUnlessItIsTheLastWithRoom) {
    LinePool pool(kBlock, OV_SITE);
    const size_t per_slab = pool.blocks_per_slab();
    // A block that comes and goes in turn takes the same place.
    void* first = pool.allocate();
    pool.release(first);
    EXPECT_EQ(pool.allocate(), first);
    pool.release(first);
    EXPECT_EQ(pool.slab_count(), 1u);

    // Two full slabs and one block of a third, in the order that they fill.
    std::vector<void*> blocks;
    for (size_t i = 0; i < per_slab * 2 + 1; ++i) blocks.push_back(pool.allocate());
    ASSERT_EQ(pool.slab_count(), 3u);
    for (size_t i = per_slab; i < per_slab * 2; ++i) pool.release(blocks[i]);
    EXPECT_EQ(pool.slab_count(), 2u);  // the second slab went; the third has room
    pool.release(blocks.back());
    EXPECT_EQ(pool.slab_count(), 2u);  // the third stays, the only one with room
    for (size_t i = 0; i < per_slab; ++i) pool.release(blocks[i]);
    EXPECT_EQ(pool.slab_count(), 1u);

    // Any order of allocations and releases gives distinct blocks and ends with one slab.
    std::mt19937 random(7);
    std::vector<void*> live;
    for (int round = 0; round < 20; ++round) {
        const size_t grow = random() % (per_slab * 4);
        for (size_t i = 0; i < grow; ++i) live.push_back(pool.allocate());
        EXPECT_EQ(std::set<void*>(live.begin(), live.end()).size(), live.size()) << round;
        std::ranges::shuffle(live, random);
        const size_t kept = live.size() / 3;
        for (size_t i = kept; i < live.size(); ++i) pool.release(live[i]);
        live.resize(kept);
    }
    for (void* block : live) pool.release(block);
    EXPECT_EQ(pool.slab_count(), 1u);
}

}  // namespace
}  // namespace orvane
