/*
 * Maps names to 16-bit ids and back through one process-wide table behind a mutex. The built-in
 * names take the first ids and are read back without the lock; intern() adds others in order of
 * arrival, while find() only looks. Nothing here removes a name, so an id and the view of its text
 * stay good.
 */
#include "common/public/Atom.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "common/public/NeverDestroyed.h"
#include "common/public/log.h"

namespace orvane {
namespace {

struct AtomTable {
    AtomTable() {
        for (uint16_t id = 0; id < atoms::kStaticCount; ++id) ids.emplace(atoms::kStaticNames[id], id);
    }

    std::mutex lock;
    std::unordered_map<std::string_view, uint16_t> ids;
    std::deque<std::string> later_names;  // From id kStaticCount on; a deque never moves them.
    bool overflow_reported = false;
};

AtomTable& atom_table() {
    static NeverDestroyed<AtomTable> table;
    return *table;
}

}  // namespace

void Atom::initTable() {
    atom_table();
}

Atom Atom::find(std::string_view text) {
    AtomTable& table = atom_table();
    const std::lock_guard guard(table.lock);
    const auto found = table.ids.find(text);
    return found == table.ids.end() ? Atom() : from_id(found->second);
}

uint16_t Atom::intern(std::string_view text) {
    if (text.empty()) return 0;
    AtomTable& table = atom_table();
    std::unique_lock guard(table.lock);
    if (const auto found = table.ids.find(text); found != table.ids.end()) return found->second;

    // The last id given is 65535; after that a new name gets 0, as empty text does.
    if (table.ids.size() <= UINT16_MAX) {
        // Ids are dense, so a later name's index in the deque is its id less kStaticCount.
        const auto id = static_cast<uint16_t>(table.ids.size());
        // The key must view the stored copy, as the caller's text may not outlive the call.
        table.ids.emplace(table.later_names.emplace_back(text), id);
        return id;
    }
    if (!std::exchange(table.overflow_reported, true)) {
        // Unlocked first, since a log handler that interned a name would wait on this mutex
        // forever.
        guard.unlock();
        log::error("The table of names is full; new attribute and property names are ignored");
    }
    return 0;
}

std::string_view Atom::view() const {
    if (id_ < atoms::kStaticCount) return atoms::kStaticNames[id_];
    AtomTable& table = atom_table();
    const std::lock_guard guard(table.lock);
    const size_t index = id_ - atoms::kStaticCount;
    return index < table.later_names.size() ? std::string_view(table.later_names[index]) : "";
}

}  // namespace orvane
