// A shared map of texts: the properties of a request, the headers of a stream.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/public/km_object.h"
#include "common/public/tinystl/string.h"
#include "common/public/tinystl/unordered_map.h"

namespace orvane {

// Safe on any thread. Keys are case-sensitive.
class KVMap : public ReferrenceObject<1> {
public:
    // A missing key reads as the empty text.
    std::string get(std::string_view key) const;
    bool contains(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    void erase(std::string_view key);

    // A copy of the entries, in the map's own order.
    std::vector<std::pair<std::string, std::string>> entries() const;

private:
    mutable std::mutex lock_;
    tinystl::unordered_map<tinystl::string, tinystl::string> map_;
};

}  // namespace orvane
