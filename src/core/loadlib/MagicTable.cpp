#include "core/loadlib/MagicTable.h"

#include "common/public/NeverDestroyed.h"
#include "common/public/log.h"

namespace orvane::loadlib {

MagicTable& MagicTable::instance() {
    static NeverDestroyed<MagicTable> table;
    return *table;
}

uint16_t MagicTable::AllocMagic(uint32_t module_id, uint32_t member_index) {
    auto magic = static_cast<uint16_t>(members_.size());
    if (!free_magics_.empty()) {
        magic = free_magics_.front();
        free_magics_.pop_front();
    } else if (magic < kCapacity) {
        members_.emplace_back();
    } else {
        log::error("load lib module function numbers more than 65535!!!!!!!!");
        return kCapacity;
    }
    members_[magic] = {module_id, member_index, ++clock_};
    return magic;
}

void MagicTable::ReleaseMagic(uint16_t magic) {
    if (magic >= members_.size()) return;
    members_[magic] = {};
    free_magics_.push_back(magic);
}

const MagicTable::Member* MagicTable::find(uint16_t magic) const {
    return magic < members_.size() && members_[magic].module_id ? &members_[magic] : nullptr;
}

}  // namespace orvane::loadlib
