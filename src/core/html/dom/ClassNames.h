// An element's class names, in the order of its class attribute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvane {

// Most elements have one or two short classes: those are kept in the record itself, and longer lists move to
// one block of the heap. Either way each name follows a byte with its length; in the block, a name of 255
// bytes or more follows that byte set to 255 and then four bytes of its length.
class ClassNames {
public:
    ClassNames() = default;
    ClassNames(const ClassNames&) = delete;
    ClassNames& operator=(const ClassNames&) = delete;
    ~ClassNames() { release(); }

    // The names in `text` that spaces separate; empty ones are skipped and repeated ones kept.
    void assign(std::string_view text);
    // A list in the heap moves with its record.
    void swap(ClassNames& other) noexcept {
        char bytes[kSize];
        std::memcpy(bytes, bytes_, kSize);
        std::memcpy(bytes_, other.bytes_, kSize);
        std::memcpy(other.bytes_, bytes, kSize);
    }

    // Calls `each` with every name in order until it returns true; true when one did.
    template <typename Each>
    bool any_of(Each&& each) const {
        if (spilled()) [[unlikely]]
            return any_of_spilled(each);
        const char* const end = bytes_ + end_at();
        for (const char* at = bytes_ + 1; at != end;) {
            const char* const name = at + 1;
            at = name + static_cast<unsigned char>(*at);
            if (each(std::string_view(name, at))) return true;
        }
        return false;
    }
    template <typename Each>
    void for_each(Each&& each) const {
        any_of([&each](std::string_view name) {
            each(name);
            return false;
        });
    }

private:
    static constexpr size_t kSize = 24;
    static constexpr size_t kInlineBytes = kSize - 1;
    static constexpr uint8_t kSpilled = 0xFF;
    static constexpr unsigned char kLongName = 0xFF;
    static constexpr size_t kBlockHeader = sizeof(uint32_t);
    static constexpr size_t kPointerAt = 8;

    bool spilled() const { return static_cast<uint8_t>(bytes_[0]) == kSpilled; }
    size_t end_at() const { return static_cast<uint8_t>(bytes_[0]); }
    char* block() const {
        char* pointer = nullptr;
        std::memcpy(&pointer, bytes_ + kPointerAt, sizeof pointer);
        return pointer;
    }
    void release();
    // Writes the names of a list that does not fit in the record into a block.
    void spill(std::string_view text);
    template <typename Each>
    bool any_of_spilled(Each& each) const {
        const char* at = block();
        uint32_t bytes = 0;
        std::memcpy(&bytes, at, sizeof bytes);
        at += kBlockHeader;
        for (const char* const end = at + bytes; at != end;) {
            size_t length = static_cast<unsigned char>(*at++);
            if (length == kLongName) {
                uint32_t long_length = 0;
                std::memcpy(&long_length, at, sizeof long_length);
                at += sizeof long_length;
                length = long_length;
            }
            if (each(std::string_view(at, length))) return true;
            at += length;
        }
        return false;
    }

    // bytes_[0] is where the names that follow it end, or kSpilled, and then the block's address
    // is at kPointerAt; the block starts with the bytes of its names.
    alignas(8) char bytes_[kSize] = {1};
};

}  // namespace orvane
