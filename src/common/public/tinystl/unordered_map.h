// The hash map for tables whose iteration order a page or a host can see. That order is the same on every
// platform: by bucket, and within a bucket by insertion.
#pragma once

#include <cstdint>
#include <iterator>
#include <list>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/public/tinystl/vector.h"

namespace orvane::tinystl {

// The sdbm hash over signed bytes.
constexpr uint32_t hash(std::string_view bytes) {
    uint32_t result = 0;
    for (const char c : bytes) result = result * 65599 + static_cast<uint32_t>(static_cast<signed char>(c));
    return result;
}

// Integers and pointers hash as the 8 bytes of their widened value, lowest first.
template <class Scalar>
requires(std::is_scalar_v<Scalar> && !std::is_convertible_v<Scalar, std::string_view>) uint32_t
    hash(Scalar key) {
    uint64_t value;
    if constexpr (std::is_pointer_v<Scalar>) {
        value = reinterpret_cast<uintptr_t>(key);
    } else {
        value = static_cast<uint64_t>(key);
    }
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return hash(std::string_view(bytes, 8));
}

// Keys are texts (tinystl::string or std::string, looked up by string_view), integers or pointers.
// Iterators and references stay valid until their own entry is erased.
template <class Key, class Value>
class unordered_map {
    using Lookup = std::conditional_t<std::is_convertible_v<Key, std::string_view>, std::string_view, Key>;
    using Entries = std::list<std::pair<const Key, Value>>;

public:
    using value_type = typename Entries::value_type;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    unordered_map() = default;
    unordered_map(const unordered_map& other) : entries_(other.entries_) { rehash(other.buckets_.size()); }
    unordered_map(unordered_map&& other) noexcept { swap(other); }
    unordered_map& operator=(unordered_map other) noexcept {
        swap(other);
        return *this;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    size_t bucket_count() const { return buckets_.empty() ? kInitialBuckets : buckets_.size(); }

    iterator find(Lookup key) {
        if (empty()) return end();
        const Bucket& bucket = buckets_[bucket_of(key)];
        iterator entry = bucket.first;
        for (size_t left = bucket.size; left > 0; --left, ++entry) {
            if (Lookup(entry->first) == key) return entry;
        }
        return end();
    }
    const_iterator find(Lookup key) const { return const_cast<unordered_map*>(this)->find(key); }
    bool contains(Lookup key) const { return find(key) != end(); }

    // Keeps an entry that is already there; the flag tells whether a new one was made.
    template <class... Args>
    std::pair<iterator, bool> try_emplace(Lookup key, Args&&... args) {
        if (const iterator found = find(key); found != end()) return {found, false};
        if (buckets_.empty()) buckets_.resize(kInitialBuckets);

        Entries fresh;
        const iterator entry = fresh.emplace(fresh.end(), Key(key), Value(std::forward<Args>(args)...));
        link_first_of(fresh);
        if (size() + 1 > kLoadLimit * (bucket_count() + 1)) rehash(bucket_count() * kGrowth);
        return {entry, true};
    }
    Value& operator[](Lookup key) { return try_emplace(key).first->second; }

    iterator erase(const_iterator entry) {
        Bucket& bucket = buckets_[bucket_of(entry->first)];
        if (bucket.first == entry) ++bucket.first;
        --bucket.size;
        // The value's destructor runs last, when the map is whole again.
        Entries erased;
        const iterator next = std::next(entries_.erase(entry, entry));
        erased.splice(erased.end(), entries_, entry);
        return next;
    }
    size_t erase(Lookup key) {
        const const_iterator found = find(key);
        if (found == end()) return 0;
        erase(found);
        return 1;
    }

    void clear() { unordered_map().swap(*this); }
    void swap(unordered_map& other) noexcept {
        entries_.swap(other.entries_);
        buckets_.swap(other.buckets_);
    }

private:
    static constexpr size_t kInitialBuckets = 8;
    static constexpr size_t kLoadLimit = 4;
    static constexpr size_t kGrowth = 8;

    // A run of neighbouring entries; `first` means nothing while it is empty.
    struct Bucket {
        iterator first;
        size_t size = 0;
    };

    size_t bucket_of(Lookup key) const { return hash(key) & (buckets_.size() - 1); }

    // The entry that a new member of the bucket goes in front of.
    iterator bucket_end(size_t index) {
        const Bucket& own = buckets_[index];
        if (own.size > 0) return std::next(own.first, static_cast<ptrdiff_t>(own.size));
        while (++index < buckets_.size()) {
            if (buckets_[index].size > 0) return buckets_[index].first;
        }
        return end();
    }

    void link_first_of(Entries& source) {
        const iterator entry = source.begin();
        const size_t index = bucket_of(entry->first);
        entries_.splice(bucket_end(index), source, entry);
        if (buckets_[index].size++ == 0) buckets_[index].first = entry;
    }

    void rehash(size_t count) {
        buckets_.assign(count, Bucket());
        entries_.sort([this](const value_type& a, const value_type& b) {
            return bucket_of(a.first) < bucket_of(b.first);
        });
        for (iterator entry = begin(); entry != end(); ++entry) {
            Bucket& bucket = buckets_[bucket_of(entry->first)];
            if (bucket.size++ == 0) bucket.first = entry;
        }
    }

    Entries entries_;
    vector<Bucket> buckets_;  // Empty until the first insertion.
};

}  // namespace orvane::tinystl
