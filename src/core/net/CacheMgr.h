// The HTTP disk cache. It listens to the data-stream manager: a fresh entry answers a request, a stale one
// makes the request conditional, and a 304 is replaced by the stored body.
//
// An entry is two files under ".cache/items/", named after the MD5 of its address: the body, and
// "<name>_head" with a "name|value" line for each header. There is no size limit and no eviction. Only the
// folder's own regular files are entries: a link or anything else under an entry's names is removed, never
// followed, and new files are renamed into place. The two folders are its own as well: a link there is
// replaced by a folder when the cache starts, and without them the cache is off.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "core/helper/data/DataStream.h"
#include "core/helper/data/Uri.h"

namespace orvane {

class CacheMgr : public ReferrenceObject<0> {
public:
    // Makes the folders under `root` and starts listening. Called once, before anything is loaded.
    void init(std::string_view root);
    // While it is off, nothing is read or written; requests still get their window's referer.
    void set_enabled(bool enabled) { enabled_ = enabled; }

    // The body file of an address.
    std::string entryPath(const Uri& uri) const;

private:
    // These run on workers too.
    void onBeforeLoad(uint32_t window_id, const Uri& uri, ObjectPtr<DataStream>& stream);
    void onAfterLoad(const Uri& uri, ObjectPtr<DataStream>& stream);

    std::string item_dir_;
    std::atomic<bool> enabled_{true};
    std::mutex files_lock_;
};

}  // namespace orvane
