// The engine's compact string: 24 bytes, with up to 7 characters held inline.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/compiler.h"

namespace orvane::tinystl {

// Always NUL-terminated. Converts to and from std::string_view.
class stringT {
public:
    static constexpr int kNotFound = -1;

    stringT() = default;
    // Null counts as the empty text.
    stringT(const char* text) : stringT(std::string_view(text ? text : "")) {}
    stringT(const char* text, uint32_t length) { append(text, text + length); }
    stringT(std::string_view text) { assign(text); }
    stringT(const std::string& text) { assign(text); }
    stringT(const stringT& other) { assign(other); }
    stringT(stringT&& other) noexcept { *this = std::move(other); }
    stringT& operator=(const stringT& other);
    stringT& operator=(stringT&& other) noexcept;
    ~stringT() { reset(); }

    const char* c_str() const { return text_; }
    const char* data() const { return text_; }
    const char* begin() const { return text_; }
    const char* end() const { return text_ + length_; }
    char operator[](uint32_t index) const { return text_[index]; }
    uint32_t size() const { return length_; }
    uint32_t capacity() const { return capacity_; }
    bool empty() const { return length_ == 0; }

    std::string_view view() const { return {text_, length_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    void reserve(uint32_t length);
    void append(const char* first, const char* last);
    void append(std::string_view text) { append(text.data(), text.data() + text.size()); }

    // A negative or excessive count runs to the end.
    std::string_view substr(uint32_t start, int count = -1) const;
    // The text without tabs, line breaks and `blank` (0 stands for the space) at its ends.
    std::string_view trim(char blank = 0) const;
    // An index, or kNotFound.
    int find(char c, uint32_t start = 0) const;
    int find(std::string_view needle, uint32_t start = 0) const;
    bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return view().ends_with(suffix); }

    // -1, 0 or 1. Bytes compare as signed values, so non-ASCII text sorts first.
    int compare(std::string_view other) const;
    int compare(uint32_t position, uint32_t count, const stringT& other, uint32_t other_position,
                uint32_t other_count) const;
    bool operator==(std::string_view other) const { return view() == other; }
    bool operator<(std::string_view other) const { return compare(other) < 0; }

private:
    static constexpr uint32_t kInlineBytes = 8;

    bool is_inline() const { return text_ == inline_; }
    void assign(std::string_view text);
    void reset();

    char* text_ = inline_;
    uint32_t length_ = 0;
    uint32_t capacity_ = kInlineBytes;  // Of a heap block: its characters, without the NUL.
    char inline_[kInlineBytes] = {};
};

using string = stringT;

stringT operator+(const stringT& left, const stringT& right);

// printf into a string of any length; empty when formatting fails.
OV_PRINTF(1, 2) stringT format(const char* format, ...);

}  // namespace orvane::tinystl
