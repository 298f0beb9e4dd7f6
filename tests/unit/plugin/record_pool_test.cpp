// The pool of one type of draw record: a frame like the last one gets the same records again, each with the
// value that was kept beside it, whatever it skips.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

#include "support/RecordingHost.h"
#include "unityplugin/ObjectPool.h"

namespace orvane::test {
namespace {

// Host memory arrives holding what it held before, which here is never zero.
void fill_host_memory(OvHostCallbacks& table) {
    table.host_alloc = [](uint32_t size) {
        void* block = *RecordingHost::current().live_blocks.insert(operator new(size)).first;
        std::memset(block, 0xA5, size);
        return block;
    };
}

// Every byte of a record that no frame used before is zero, padding included: hosts may compare records
// as bytes.
template <class Value>
bool is_all_zero(const Value& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    return std::all_of(bytes, bytes + sizeof(Value), [](unsigned char b) { return b == 0; });
}

template <class Record>
void check_records_come_back(size_t count) {
    RecordingHost host(fill_host_memory);
    unityPlugin::RecordPool<Record> pool;
    std::vector<Record*> first;
    for (uint32_t i = 0; i < count; ++i) {
        const auto slot = pool.acquire_slot();
        EXPECT_TRUE(slot.is_new);
        EXPECT_EQ(slot.memo, 0u);
        EXPECT_TRUE(is_all_zero(slot.record)) << i;
        std::memset(&slot.record, static_cast<int>(i % 251 + 1), sizeof(Record));
        slot.memo = 7 * i + 1;
        first.push_back(&slot.record);
    }
    EXPECT_GE(pool.capacity(), count);
    // No value overlaps a record, and no record another.
    for (uint32_t i = 0; i < count; ++i) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(first[i]);
        EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(Record), [&](unsigned char b) {
            return b == i % 251 + 1;
        })) << i;
    }

    // The next frame takes every record in the same order, skipping every third one.
    pool.release_all();
    for (uint32_t i = 0; i < count; ++i) {
        if (i % 3 == 0) {
            pool.skip();
            continue;
        }
        const auto slot = pool.acquire_slot();
        ASSERT_EQ(&slot.record, first[i]) << i;
        EXPECT_FALSE(slot.is_new);
        EXPECT_EQ(slot.memo, 7 * i + 1) << i;
    }
    EXPECT_EQ(pool.size(), count);
    const auto next = pool.acquire_slot();
    EXPECT_TRUE(next.is_new);
    EXPECT_EQ(next.memo, 0u);
    EXPECT_TRUE(is_all_zero(next.record));

    // And one that skips over whole blocks.
    pool.release_all();
    for (uint32_t i = 0; i < count; ++i) {
        if (i % 400 != 399 && i + 1 != count) {
            pool.skip();
            continue;
        }
        const auto slot = pool.acquire_slot();
        ASSERT_EQ(&slot.record, first[i]) << i;
        EXPECT_EQ(slot.memo, 7 * i + 1) << i;
    }
}

struct OneByte {
    uint8_t value;
    friend bool operator==(const OneByte&, const OneByte&) = default;
};
struct Wide {
    uint64_t values[19];
    friend bool operator==(const Wide&, const Wide&) = default;
};

// A few blocks, and many of the largest size; records of one byte, as a pop's, of an odd size, and with
// padding.
TEST(RecordPool, AFrameLikeTheLastGetsTheSameRecordsAndValues) {
    check_records_come_back<OneByte>(20);
    check_records_come_back<OneByte>(1001);
    check_records_come_back<Wide>(777);
    check_records_come_back<OvPushGroupBuffer>(300);
}

// The frame's list of commands: an entry that no frame used before is all zero, so that it never looks like
// the one its place held in the last frame.
TEST(ObjectPool, ANewEntryIsZeroAndOneUsedAgainHoldsWhatItHeld) {
    RecordingHost host(fill_host_memory);
    unityPlugin::ObjectPool<OvCmdBufferItem> pool;
    for (uint32_t i = 0; i < 600; ++i) {
        OvCmdBufferItem& item = pool.acquire();
        ASSERT_TRUE(is_all_zero(item)) << i;
        item = {i + 1, &item};
    }
    pool.release_all();
    for (uint32_t i = 0; i < 601; ++i) {
        const OvCmdBufferItem& item = pool.acquire();
        if (i < 600) {
            EXPECT_EQ(item.type, i + 1);
            EXPECT_EQ(item.record, &item);
        } else {
            EXPECT_TRUE(is_all_zero(item));
        }
    }
    EXPECT_EQ(pool.in_use().size(), 601u);
}

}  // namespace
}  // namespace orvane::test
