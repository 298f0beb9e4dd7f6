/*
 * Hands out one record of counters per class name, made on first request; callers may keep the
 * pointer, since map nodes do not move and none is erased.
 */
#include "common/public/ClassStats.h"

#include <map>
#include <mutex>
#include <string>

#include "common/public/NeverDestroyed.h"

namespace orvane {
namespace {

struct ClassStatsTable {
    std::mutex lock;
    std::map<std::string, ClassStats> records;
};

ClassStatsTable& class_stats_table() {
    static NeverDestroyed<ClassStatsTable> table;
    return *table;
}

}  // namespace

ClassStats* ClassStats::get(std::string_view class_name) {
    ClassStatsTable& table = class_stats_table();
    const std::lock_guard guard(table.lock);
    return &table.records[std::string(class_name)];
}

void ClassStats::clear_all() {
    ClassStatsTable& table = class_stats_table();
    const std::lock_guard guard(table.lock);
    // Restarts the creation count from the objects still alive: 10 created with 3 live becomes 3.
    for (auto& [name, record] : table.records) record.created = record.live.load();
}

}  // namespace orvane
