// Records in host memory that are used for one frame and then used again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "unityplugin/HostCallbacks.h"

namespace orvane::unityPlugin {

// Makes a record in host memory with every byte zero, its padding too, which value-initialisation need not
// clear. The bytes come from a copy in static storage, which compilers write as a few wide stores where a
// memset of the same size may become a string instruction.
template <class Record>
void clear(Record* place) {
    static_assert(std::is_trivially_copyable_v<Record>);
    static constexpr Record kZero{};
    std::memcpy(static_cast<void*>(new (place) Record), &kZero, sizeof(Record));
}

// A frame's records are all released together, so the pool is a list with a cursor, and a frame like the
// last one gets the same records in the same order. Records come from the host in blocks that double in
// size, so that the first frame of a large page does not ask for each record on its own, up to a size that
// leaves little of the last block unused. The list of the records in use is the one the host reads: the
// frame's commands are kept here.
template <class Record>
class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() {
        for (void* block : blocks_) getHostCallbacks().host_free(block);
    }

    // A new record is zeroed; one that is used again holds what it held.
    Record& acquire() { return acquire_slot().record; }

    // The record with a value that its user keeps beside it from frame to frame. `is_new` tells a record
    // that no earlier frame used, whose value is not yet set.
    struct Slot {
        Record& record;
        uint32_t& memo;
        bool is_new;
    };
    Slot acquire_slot() {
        if (used_ == records_.size()) [[unlikely]]
            grow();
        const size_t index = used_++;
        const bool is_new = index >= used_before_;
        if (is_new) clear(records_[index]);
        return {*records_[index], memos_[index], is_new};
    }
    // The value kept beside the record acquired last.
    uint32_t& last_memo() { return memos_[used_ - 1]; }
    // Takes the next `count` records as they are. An earlier frame must have used them.
    void skip(size_t count = 1) { used_ += count; }
    // A record that an earlier frame used, and its value.
    const Record& held(size_t index) const { return *records_[index]; }
    uint32_t held_memo(size_t index) const { return memos_[index]; }
    // How many records are in use, and how many there are in all.
    size_t size() const { return used_; }
    size_t capacity() const { return records_.size(); }

    void release_all() {
        used_before_ = std::max(used_before_, used_);
        used_ = 0;
    }

    // In the order of acquisition.
    std::span<Record* const> in_use() const { return {records_.data(), used_}; }

private:
    static constexpr size_t kFirstBlock = 8, kLargestBlock = 256;

    // The block is left as the host gave it: each record is cleared when a frame first takes it.
    [[gnu::noinline]] void grow() {
        const size_t count = std::clamp(records_.size(), kFirstBlock, kLargestBlock);
        auto* block = static_cast<Record*>(host_allocate(static_cast<uint32_t>(sizeof(Record) * count)));
        blocks_.push_back(block);
        for (size_t i = 0; i < count; ++i) records_.push_back(block + i);
        memos_.resize(records_.size());
    }

    std::vector<void*> blocks_;
    std::vector<Record*> records_;
    std::vector<uint32_t> memos_;
    size_t used_ = 0;
    size_t used_before_ = 0;  // the most records that one earlier frame used
};

// The records of one type, which the host reaches through the frame's list of commands alone. As there, a
// frame like the last one gets the same records in the same order, each with the value that its user keeps
// beside it. The values lie in the records' own block, after them, so that the pool needs no list of either:
// it knows the block that the next record is in, and finds the next block when it gets to its end.
template <class Record>
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    ~RecordPool() {
        for (const Block& block : blocks_) getHostCallbacks().host_free(block.records);
    }

    struct Slot {
        Record& record;
        uint32_t& memo;
        bool is_new;  // no earlier frame used the record, whose value is not yet set
    };
    // A new record is zeroed, and so is its value; one that is used again holds what it held.
    Slot acquire_slot() {
        if (used_ >= block_end_) [[unlikely]]
            find_block();
        const size_t offset = used_ - block_first_;
        const bool is_new = used_++ >= used_before_;
        Record& record = block_records_[offset];
        uint32_t& memo = block_memos_[offset];
        // Blocks are not cleared when they are made. A record is cleared here, before any host can read it,
        // padding and all, and a block's end that no frame reaches is never touched.
        if (is_new) {
            clear(&record);
            memo = 0;
        }
        return {record, memo, is_new};
    }
    Record& acquire() { return acquire_slot().record; }
    // Takes the next record as it is. An earlier frame must have used it.
    void skip() { ++used_; }
    // How many records are in use, and how many there are in all.
    size_t size() const { return used_; }
    size_t capacity() const { return capacity_; }

    void release_all() {
        used_before_ = std::max(used_before_, used_);
        used_ = 0;
        block_ = kNoBlock;
        block_first_ = block_end_ = 0;
    }

private:
    static constexpr size_t kFirstBlock = 8, kLargestBlock = 256;
    static constexpr size_t kNoBlock = SIZE_MAX;

    struct Block {
        Record* records;
        uint32_t* memos;
        size_t first;  // the number of the first record
        size_t count;
    };

    // The block of the record that is to be taken next: this one or one that follows, made if none is left.
    [[gnu::noinline]] void find_block() {
        do {
            if (++block_ == blocks_.size()) grow();
        } while (used_ >= blocks_[block_].first + blocks_[block_].count);
        const Block& block = blocks_[block_];
        block_records_ = block.records;
        block_memos_ = block.memos;
        block_first_ = block.first;
        block_end_ = block.first + block.count;
    }

    void grow() {
        const size_t count = std::clamp(capacity_, kFirstBlock, kLargestBlock);
        const size_t memos_offset =
            (count * sizeof(Record) + alignof(uint32_t) - 1) / alignof(uint32_t) * alignof(uint32_t);
        void* block = host_allocate(static_cast<uint32_t>(memos_offset + sizeof(uint32_t) * count));
        auto* records = static_cast<Record*>(block);
        auto* memos = reinterpret_cast<uint32_t*>(static_cast<char*>(block) + memos_offset);
        blocks_.push_back({records, memos, capacity_, count});
        capacity_ += count;
    }

    std::vector<Block> blocks_;
    // The block of the next record, and the numbers of its records.
    size_t block_ = kNoBlock;
    Record* block_records_ = nullptr;
    uint32_t* block_memos_ = nullptr;
    size_t block_first_ = 0;
    size_t block_end_ = 0;
    size_t capacity_ = 0;
    size_t used_ = 0;
    size_t used_before_ = 0;  // the most records that one earlier frame used
};

}  // namespace orvane::unityPlugin
