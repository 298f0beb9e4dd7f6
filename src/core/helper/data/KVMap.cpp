/*
 * Each method holds the one lock for its whole body and hands back copies, so no reference into
 * the map outlives the lock. A get followed by a set takes the lock twice, and another thread may
 * write in between.
 */
#include "core/helper/data/KVMap.h"

namespace orvane {

std::string KVMap::get(std::string_view key) const {
    const std::lock_guard guard(lock_);
    const auto found = map_.find(key);
    return found == map_.end() ? std::string() : found->second.str();
}

bool KVMap::contains(std::string_view key) const {
    const std::lock_guard guard(lock_);
    return map_.contains(key);
}

void KVMap::set(std::string_view key, std::string_view value) {
    const std::lock_guard guard(lock_);
    map_[key] = value;
}

void KVMap::erase(std::string_view key) {
    const std::lock_guard guard(lock_);
    map_.erase(key);
}

std::vector<std::pair<std::string, std::string>> KVMap::entries() const {
    const std::lock_guard guard(lock_);
    std::vector<std::pair<std::string, std::string>> copy;
    for (const auto& [key, value] : map_) copy.emplace_back(key.str(), value.str());
    return copy;
}

}  // namespace orvane
