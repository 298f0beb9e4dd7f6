/*
 * Implements a string that keeps short text inside the object and longer text in a heap block.
 * text_ points at whichever is in use, and is_inline decides whether there is a block to delete.
 * Assignment, reserve and append all leave a terminator behind the text. Searches and comparisons
 * work on string_view, with positions turned into int and kNotFound for no match.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "common/public/string_util.h"
#include "common/public/tinystl/string.h"

namespace orvane::tinystl {
namespace {

int index_or_not_found(size_t position) {
    return position == std::string_view::npos ? stringT::kNotFound : static_cast<int>(position);
}

int compare_signed_bytes(std::string_view a, std::string_view b) {
    // Bytes compare as signed, so those from 0x80 up sort before ASCII: 0x80 counts as -128.
    const auto order = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(), [](signed char x, signed char y) { return x <=> y; });
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

stringT& stringT::operator=(const stringT& other) {
    if (this == &other) return *this;
    // Short text fits inline, so a heap block is given back here; for longer text, assign reuses
    // the block if it is large enough.
    if (other.is_inline()) reset();
    assign(other);
    return *this;
}

stringT& stringT::operator=(stringT&& other) noexcept {
    // Inline text lives inside other and cannot be handed over, so it is copied. as_const selects
    // the copying operator; without it this one would call itself.
    if (this == &other || other.is_inline()) return *this = std::as_const(other);
    reset();
    // other points at its own inline bytes again before its reset, which would otherwise delete
    // the block just taken over.
    text_ = std::exchange(other.text_, other.inline_);
    length_ = other.length_;
    capacity_ = other.capacity_;
    other.reset();
    return *this;
}

void stringT::assign(std::string_view text) {
    // With the length at 0, reserve has no old text to carry over.
    length_ = 0;
    reserve(static_cast<uint32_t>(text.size()));
    *std::copy(text.begin(), text.end(), text_) = '\0';
    length_ = static_cast<uint32_t>(text.size());
}

void stringT::reset() {
    if (!is_inline()) delete[] text_;
    text_ = inline_;
    inline_[0] = '\0';
    length_ = 0;
    capacity_ = kInlineBytes;
}

void stringT::reserve(uint32_t length) {
    // The terminator needs room as well, so a length equal to the capacity does not fit. Heap
    // blocks get one byte more than the capacity they record.
    if (length < capacity_) return;
    char* block = new char[size_t{length} + 1];
    *std::copy(begin(), end(), block) = '\0';
    if (!is_inline()) delete[] text_;
    text_ = block;
    capacity_ = length;
}

void stringT::append(const char* first, const char* last) {
    const size_t needed = length_ + static_cast<size_t>(last - first) + 1;
    // The limit keeps the grown size, three halves of needed, within uint32_t.
    if (needed > UINT32_MAX / 2) std::abort();
    if (needed >= capacity_) {
        // The bytes may be our own, so the old block has to outlive the copy.
        stringT grown;
        // For 100 bytes needed this reserves 150, so the two appends below fit and do not grow
        // again.
        grown.reserve(static_cast<uint32_t>(needed * 3 / 2));
        grown.append(begin(), end());
        grown.append(first, last);
        *this = std::move(grown);
        return;
    }
    *std::copy(first, last, text_ + length_) = '\0';
    length_ = static_cast<uint32_t>(needed - 1);
}

std::string_view stringT::substr(uint32_t start, int count) const {
    // string_view::substr would throw for a start past the end; here that gives an empty view. A
    // negative count means up to the end.
    if (start >= length_) return {};
    return view().substr(start, count < 0 ? std::string_view::npos : static_cast<size_t>(count));
}

std::string_view stringT::trim(char blank) const {
    // A blank of 0 stands for a space. With another character given, spaces are no longer trimmed.
    const char set[] = {'\t', '\n', '\r', blank ? blank : ' '};
    return trimmed(view(), {set, sizeof(set)});
}

int stringT::find(char c, uint32_t start) const {
    return index_or_not_found(view().find(c, start));
}

int stringT::find(std::string_view needle, uint32_t start) const {
    // A start at or past the end finds nothing, not even an empty needle, which string_view would
    // find at the end.
    return start < length_ ? index_or_not_found(view().find(needle, start)) : kNotFound;
}

int stringT::compare(std::string_view other) const {
    return compare_signed_bytes(view(), other);
}

int stringT::compare(uint32_t position, uint32_t count, const stringT& other, uint32_t other_position,
                     uint32_t other_count) const {
    return compare_signed_bytes(substr(position).substr(0, count),
                                other.substr(other_position).substr(0, other_count));
}

stringT operator+(const stringT& left, const stringT& right) {
    stringT result = left;
    result.append(right);
    return result;
}

stringT format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The arguments are used up before va_end, and a format that fails gives an empty string.
    const std::string text = string_vformat(format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace orvane::tinystl
