// An element's attributes: a small map from name to text that iterates in the order of the names' atoms.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/public/Atom.h"

namespace orvane {

class AttributeMap {
public:
    struct Entry {
        Atom name;
        std::string value;
    };

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }

    const std::string* find(Atom name) const {
        const auto place = std::ranges::find(entries_, name, &Entry::name);
        return place == entries_.end() ? nullptr : &place->value;
    }

    // Returns the text that was there before; empty for a new attribute.
    std::string set(Atom name, std::string value) {
        auto place =
            std::ranges::find_if(entries_, [name](const Entry& entry) { return !(entry.name < name); });
        if (place == entries_.end() || place->name != name) place = entries_.insert(place, {name, {}});
        return std::exchange(place->value, std::move(value));
    }

    // Returns the text of the attribute, or nothing when there was none.
    std::optional<std::string> remove(Atom name) {
        const auto place = std::ranges::find(entries_, name, &Entry::name);
        if (place == entries_.end()) return std::nullopt;
        std::string value = std::move(place->value);
        entries_.erase(place);
        return value;
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace orvane
