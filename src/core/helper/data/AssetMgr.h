// Loaded assets, in practice images, by window and address, so that elements share them. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/public/km_object.h"
#include "common/public/string_util.h"
#include "core/helper/time/ITickable.h"

namespace orvane {

class AssetMgr : public ReferrenceObject<0>, public ITickable {
public:
    using Asset = ObjectPtr<ReferrenceObject<1>>;

    // The window id of the assets that every window sees.
    static constexpr int32_t kShared = 0;

    // False, and nothing changes, when the window has an asset of that address already.
    bool add(int32_t window_id, std::string_view address, Asset asset);
    // The window's asset, else the shared one, else null.
    Asset get(int32_t window_id, std::string_view address) const;

    // Forgets `asset` under that address, in the window's table or the shared one, wherever it is the entry.
    void remove(int32_t window_id, std::string_view address, const ReferrenceObject<1>* asset);
    void removeWindow(int32_t window_id);
    void clear();
    // Drops the assets that nothing else holds.
    void releaseUnused(int32_t window_id);
    void releaseUnusedAll();

    // The number of assets of all windows.
    uint32_t getTotalSize() const;

    // Calls releaseUnusedAll every five minutes.
    void tick(float delta_seconds) override;
    const char* getName() const override { return "AssetMgr"; }

private:
    using Table = std::unordered_map<std::string, Asset, StringHash, std::equal_to<>>;

    std::map<int32_t, Table> tables_;
    double last_sweep_ = 0;
};

}  // namespace orvane
