/*
 * Holds a loaded body in one growing block and fills it from memory, from Base64 in a "data:"
 * address or from a file. Sizes are kept in 32 bits, so larger input is refused before anything is
 * allocated. Files are read straight into a block that the stream adopts, which avoids a second
 * copy.
 */
#include "core/helper/data/DataStream.h"

#include <algorithm>
#include <cstring>

#include "core/helper/codec/base64.h"
#include "platform/files.h"

namespace orvane {

DataStream::DataStream(const void* bytes, uint32_t size, bool adopt) {
    if (!bytes) return;
    if (adopt) {
        data_ = static_cast<uint8_t*>(const_cast<void*>(bytes));
        size_ = capacity_ = size;
    } else if (!append(bytes, size)) {
        // What is copied is held in memory already, so this is no body from outside that may fail alone.
        allocation_failed("system heap", size);
    }
}

DataStream::~DataStream() {
    if (data_) ovFree(data_, OV_SITE);
}

bool DataStream::append(const void* bytes, uint32_t count) {
    // Written as a subtraction because size_ + count could wrap round.
    if (count > UINT32_MAX - size_) return false;
    if (count == 0) return true;
    // Grows by half, or to the exact need if that is more: a full block of 100 bytes becomes 150
    // for 10 more bytes, but 180 for 80 more.
    if (size_ + count > capacity_) {
        // Bodies arrive in many small pieces.
        const auto capacity = static_cast<uint32_t>(
            std::clamp<uint64_t>(uint64_t{capacity_} * 3 / 2, size_ + count, UINT32_MAX));
        void* grown = try_realloc(data_, capacity_, capacity, OV_SITE);
        if (!grown) return false;
        // Members change only once the new block is there, so a failed append leaves the stream as
        // it was.
        data_ = static_cast<uint8_t*>(grown);
        capacity_ = capacity;
    }
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
    return true;
}

KVMap& DataStream::headers() {
    if (!headers_) headers_ = make_object<KVMap>();
    return *headers_;
}

ObjectPtr<DataStream> decodeDataUrl(std::string_view address) {
    if (!address.starts_with("data:")) return nullptr;
    const size_t comma = address.find(',');
    if (comma == address.npos) return nullptr;
    const std::vector<uint8_t> bytes = base64_decode(address.substr(comma + 1));
    return make_object<DataStream>(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

ObjectPtr<DataStream> read_file_stream(std::string_view path, uint64_t longest) {
    const FilePtr file = open_regular_file(path, "rb");
    return file ? read_file_stream(file.get(), longest) : nullptr;
}

ObjectPtr<DataStream> read_file_stream(std::FILE* file, uint64_t longest) {
    const std::optional<uint64_t> size = file_size(file);
    if (!size || *size > std::min<uint64_t>(longest, UINT32_MAX)) return nullptr;
    void* block = try_realloc(nullptr, 0, *size, OV_SITE);
    if (!block) return nullptr;
    // The stream owns the block before the read, so a short read frees it on return.
    auto stream = make_object<DataStream>(block, static_cast<uint32_t>(*size), true);
    return std::fread(block, 1, *size, file) == *size ? stream : nullptr;
}

}  // namespace orvane
