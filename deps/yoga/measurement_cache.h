/* What we add to yoga's layout record: the measurements of a node, kept in a block of their own that the
 * first measurement makes. Most nodes are only ever laid out, never measured, and need none of it. */
#pragma once

#include <array>
#include <cstddef>
#include <memory>

/* Eight entries, as yoga kept in the record itself. An entry is read only after one has been written, and
 * until then the cache reads as eight unset entries, so that records compare as they did. */
class YGMeasurementCache {
public:
    using Entries = std::array<YGCachedMeasurement, YG_MAX_CACHED_RESULT_COUNT>;

    YGMeasurementCache() = default;
    YGMeasurementCache(const YGMeasurementCache& other) : entries_(copy(other)) {}
    YGMeasurementCache(YGMeasurementCache&&) noexcept = default;
    YGMeasurementCache& operator=(const YGMeasurementCache& other) {
        if (this != &other) entries_ = copy(other);
        return *this;
    }
    YGMeasurementCache& operator=(YGMeasurementCache&&) noexcept = default;

    /* Yoga reaches an entry through a writable record only to fill it in, or to read one that it filled. */
    YGCachedMeasurement& operator[](size_t index) {
        if (!entries_) entries_ = std::make_unique<Entries>();
        return (*entries_)[index];
    }
    const YGCachedMeasurement& operator[](size_t index) const {
        return entries_ ? (*entries_)[index] : unset()[index];
    }

    bool allocated() const { return entries_ != nullptr; }
    /* Unsets every entry, but keeps the block for the next measurements. */
    void clear() {
        if (entries_) entries_->fill(YGCachedMeasurement());
    }

private:
    static const Entries& unset() {
        static const Entries entries{};
        return entries;
    }
    static std::unique_ptr<Entries> copy(const YGMeasurementCache& other) {
        return other.entries_ ? std::make_unique<Entries>(*other.entries_) : nullptr;
    }

    std::unique_ptr<Entries> entries_;
};
