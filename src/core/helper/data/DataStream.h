// A loaded resource: a block of bytes with optional headers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "common/public/ClassStats.h"
#include "common/public/km_object.h"
#include "core/helper/data/KVMap.h"

namespace orvane {

// The longest body that is taken in from a peer or a file, as it arrived or once unpacked. No page needs
// more, and one block of it can still be had where memory is short.
inline constexpr uint32_t kLongestBody = 128 << 20;

// Its producer, on whichever thread, finishes it before handing it on. The bytes are not NUL-terminated.
class DataStream : public ReferrenceObject<1> {
public:
    DataStream() = default;
    // Copies the bytes, or with `adopt` takes over a block from ovMalloc. A copy of nothing has no block.
    DataStream(const void* bytes, uint32_t size, bool adopt = false);
    explicit DataStream(std::string_view bytes)
        : DataStream(bytes.data(), static_cast<uint32_t>(bytes.size())) {}
    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;
    ~DataStream() override;

    // Null without a block.
    const uint8_t* data() const { return data_; }
    uint32_t size() const { return size_; }
    std::string_view view() const { return {reinterpret_cast<const char*>(data_), size_}; }

    // False, with nothing added, when the size would no longer fit in 32 bits or the system gives no block
    // for it: the bytes come from outside, and only their load should fail.
    bool append(const void* bytes, uint32_t count);

    KVMap& headers();
    void setHeader(std::string_view name, std::string_view value) { headers().set(name, value); }

private:
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
    ObjectPtr<KVMap> headers_;
    [[no_unique_address]] InstanceCounter<"DataStream"> instance_counter_;
};

// The payload of a "data:" address, always read as Base64. Null for any other text.
ObjectPtr<DataStream> decodeDataUrl(std::string_view address);

// The whole of a regular file; an empty one still has a block. Null when it cannot be read or holds more than
// `longest` bytes.
ObjectPtr<DataStream> read_file_stream(std::string_view path, uint64_t longest = UINT32_MAX);
// The same of a file that has just been opened.
ObjectPtr<DataStream> read_file_stream(std::FILE* file, uint64_t longest);

}  // namespace orvane
