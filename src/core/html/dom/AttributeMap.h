// An element's attributes: a small map from name to text that iterates in the order of the names' atoms.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/public/Atom.h"
#include "common/public/string_util.h"

namespace orvane {

// The text is a template parameter so that the moves of the texts can be counted; elements use AttributeMap.
template <class Text>
class BasicAttributeMap {
public:
    // The name follows the text, so that the map's flags fit in the room after it (see One).
    struct Entry {
        Text value;
        Atom name;
    };

    BasicAttributeMap() = default;
    BasicAttributeMap(const BasicAttributeMap& other) { *this = other; }
    BasicAttributeMap& operator=(const BasicAttributeMap& other) {
        if (this == &other) return *this;
        one_ = other.one_;
        many_ = other.many_ ? std::make_unique<Many>(other.settled()) : nullptr;
        return *this;
    }

    // Reading the entries in order first files those that wait aside (below) into the list.
    const Entry* begin() const { return many_ ? settled().data() : static_cast<const Entry*>(&one_); }
    const Entry* end() const { return begin() + size(); }
    size_t size() const {
        if (!many_) return one_.present;
        return many_->sorted.size() + (many_->aside ? many_->aside->size() : 0);
    }

    // The text stays where it is until the map next changes or is read in order.
    const Text* find(Atom name) const {
        if (!many_) return one_.present && one_.name == name ? &one_.value : nullptr;
        if (Entry* entry = many_->find_sorted(name)) return &entry->value;
        if (Text* text = many_->find_aside(name)) return text;
        return nullptr;
    }

    // Whether a text that was set, here or where the map was copied from, may hold a lone surrogate: once
    // one has, the map keeps saying so. Those that hand the texts to a host as UTF-8 look at them only then.
    bool may_hold_lone_surrogates() const { return one_.may_hold_lone_surrogates; }

    // Returns the text that was there before; empty for a new attribute.
    Text set(Atom name, Text value) {
        one_.may_hold_lone_surrogates =
            one_.may_hold_lone_surrogates || may_hold_lone_surrogate(std::string_view(value));
        if (!many_) {
            if (!one_.present || one_.name == name) {
                one_.present = true;
                one_.name = name;
                return std::exchange(one_.value, std::move(value));
            }
            // A second attribute moves the first into the list.
            many_ = std::make_unique<Many>();
            many_->sorted.reserve(2);
            many_->sorted.push_back(take_one());
        }
        std::vector<Entry>& sorted = many_->sorted;
        auto place = many_->place_of(name);
        if (place != sorted.end() && place->name == name)
            return std::exchange(place->value, std::move(value));
        if (Text* text = many_->find_aside(name)) return std::exchange(*text, std::move(value));
        if (sorted.end() - place <= kMostShifted) {
            place = sorted.insert(place, {{}, name});
            return std::exchange(place->value, std::move(value));
        }
        if (!many_->aside) many_->aside = std::make_unique<Aside>();
        return std::exchange((*many_->aside)[name], std::move(value));
    }

    // Returns the text of the attribute, or nothing when there was none.
    std::optional<Text> remove(Atom name) {
        if (!many_) {
            if (!one_.present || one_.name != name) return std::nullopt;
            return take_one().value;
        }
        std::vector<Entry>& sorted = many_->sorted;
        if (const auto place = many_->place_of(name); place != sorted.end() && place->name == name) {
            Text value = std::move(place->value);
            sorted.erase(place);
            return value;
        }
        if (many_->aside) {
            if (const auto found = many_->aside->find(name); found != many_->aside->end()) {
                Text value = std::move(found->second);
                many_->aside->erase(found);
                return value;
            }
        }
        return std::nullopt;
    }

private:
    // A name that would move more entries of the list than this waits aside, in a tree, until the list is
    // read in order: an element built from markup may get thousands of attributes in any order of their
    // atoms, and making room for each in the list would take time that grows with the square of their number.
    static constexpr ptrdiff_t kMostShifted = 32;

    using Aside = std::map<Atom, Text>;

    struct Many {
        Many() = default;
        explicit Many(const std::vector<Entry>& entries) : sorted(entries) {}

        // Where the name is, or where it would go.
        typename std::vector<Entry>::iterator place_of(Atom name) {
            return std::ranges::lower_bound(sorted, name, {}, &Entry::name);
        }
        Entry* find_sorted(Atom name) {
            const auto place = place_of(name);
            return place == sorted.end() || place->name != name ? nullptr : &*place;
        }
        Text* find_aside(Atom name) {
            if (!aside) return nullptr;
            const auto found = aside->find(name);
            return found == aside->end() ? nullptr : &found->second;
        }

        std::vector<Entry> sorted;     // by name; never shares a name with the entries aside
        std::unique_ptr<Aside> aside;  // only while some wait
    };

    // Files the entries aside into the list, merging from the back so that the merge moves each entry once.
    std::vector<Entry>& settled() const {
        std::vector<Entry>& sorted = many_->sorted;
        if (!many_->aside) return sorted;
        const std::unique_ptr<Aside> aside = std::move(many_->aside);
        const size_t listed = sorted.size();
        sorted.resize(listed + aside->size());
        auto write = sorted.end();
        auto read = sorted.begin() + static_cast<ptrdiff_t>(listed);
        for (auto waiting = aside->rbegin(); waiting != aside->rend(); ++waiting) {
            while (read != sorted.begin() && waiting->first < std::prev(read)->name)
                *--write = std::move(*--read);
            --write;
            write->name = waiting->first;
            write->value = std::move(waiting->second);
        }
        return sorted;
    }

    // The entry of a map without a list, and the map's flags, which fill what would be padding after the
    // name.
    struct One : Entry {
        bool present = false;
        bool may_hold_lone_surrogates = false;
    };

    // Empties the entry, which the flags outlive.
    Entry take_one() {
        one_.present = false;
        return std::exchange(static_cast<Entry&>(one_), {});
    }

    // Most elements have one attribute or none: that one is kept here, and only more take a list, which
    // then holds them all.
    One one_;
    std::unique_ptr<Many> many_;
};

using AttributeMap = BasicAttributeMap<std::string>;

}  // namespace orvane
