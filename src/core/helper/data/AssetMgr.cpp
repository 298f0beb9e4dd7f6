/*
 * Keeps one table of assets for each window and one shared table that lookups fall back on. Tables
 * hold counted references, so an asset lives while a table or a user has it. A periodic sweep
 * drops those that only a table still holds. Every removal first moves the references into a
 * local, which releases them once the tables are consistent again.
 */
#include "core/helper/data/AssetMgr.h"

#include <vector>

#include "common/public/activity.h"
#include "core/helper/time/TimeMgr.h"

namespace orvane {

bool AssetMgr::add(int32_t window_id, std::string_view address, Asset asset) {
    // A null asset is turned down before tables_[window_id] could create an empty table.
    return asset && tables_[window_id].try_emplace(std::string(address), std::move(asset)).second;
}

AssetMgr::Asset AssetMgr::get(int32_t window_id, std::string_view address) const {
    if (address.empty()) return nullptr;
    if (const auto table = tables_.find(window_id); table != tables_.end()) {
        if (const auto entry = table->second.find(address); entry != table->second.end())
            return entry->second;
    }
    return window_id == kShared ? nullptr : get(kShared, address);
}

// An asset's destructor calls the host, which may call back: assets die only after they have left the tables.

void AssetMgr::remove(int32_t window_id, std::string_view address, const ReferrenceObject<1>* asset) {
    for (const int32_t id : {window_id, kShared}) {
        const auto table = tables_.find(id);
        if (table == tables_.end()) continue;
        // The entry must be this very asset: another one stored since under the same address
        // stays.
        if (const auto entry = table->second.find(address);
            entry != table->second.end() && entry->second == asset) {
            const auto removed = table->second.extract(entry);
            return;
        }
    }
}

void AssetMgr::removeWindow(int32_t window_id) {
    const auto removed = tables_.extract(window_id);
}

void AssetMgr::clear() {
    const auto removed = std::exchange(tables_, {});
}

void AssetMgr::releaseUnused(int32_t window_id) {
    const auto table = tables_.find(window_id);
    if (table == tables_.end()) return;
    std::vector<Asset> removed;
    std::erase_if(table->second, [&removed](const Table::value_type& entry) {
        // A count of 1 is the table's own reference. It is read before the copy into `removed`
        // raises it.
        const bool unused = entry.second->ref_count() == 1;
        if (unused) removed.push_back(entry.second);
        return unused;
    });
}

void AssetMgr::releaseUnusedAll() {
    for (auto table = tables_.begin(); table != tables_.end();) {
        const int32_t window_id = table->first;
        releaseUnused(window_id);
        // Releasing assets may call back and change tables_, which could invalidate the iterator,
        // so the next window is searched afresh by its id.
        table = tables_.upper_bound(window_id);
    }
}

uint32_t AssetMgr::getTotalSize() const {
    size_t total = 0;
    for (const auto& [window_id, table] : tables_) total += table.size();
    return static_cast<uint32_t>(total);
}

void AssetMgr::tick(float) {
    constexpr double kSweepIntervalSeconds = 300;
    const double now = TimeMgr::getTime();
    if (now - last_sweep_ <= kSweepIntervalSeconds) return;
    activity::note();
    releaseUnusedAll();
    last_sweep_ = now;
}

}  // namespace orvane
