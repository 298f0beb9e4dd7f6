// An element's attributes: a small map from name to text that iterates in the order of the names' atoms.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/public/Atom.h"
#include "common/public/string_util.h"

namespace orvane {

class AttributeMap {
public:
    struct Entry {
        Atom name;
        std::string value;
    };

    AttributeMap() = default;
    AttributeMap(const AttributeMap& other) { *this = other; }
    AttributeMap& operator=(const AttributeMap& other) {
        if (this == &other) return *this;
        one_ = other.one_;
        has_one_ = other.has_one_;
        may_hold_lone_surrogates_ = other.may_hold_lone_surrogates_;
        many_ = other.many_ ? std::make_unique<std::vector<Entry>>(*other.many_) : nullptr;
        return *this;
    }

    const Entry* begin() const { return many_ ? many_->data() : &one_; }
    const Entry* end() const { return begin() + size(); }
    size_t size() const { return many_ ? many_->size() : has_one_; }

    const std::string* find(Atom name) const {
        if (!many_) return has_one_ && one_.name == name ? &one_.value : nullptr;
        const auto place = place_of(name);
        return place == many_->end() || place->name != name ? nullptr : &place->value;
    }

    // Whether a text that was set, here or where the map was copied from, may hold a lone surrogate: once
    // one has, the map keeps saying so. Those that hand the texts to a host as UTF-8 look at them only then.
    bool may_hold_lone_surrogates() const { return may_hold_lone_surrogates_; }

    // Returns the text that was there before; empty for a new attribute.
    std::string set(Atom name, std::string value) {
        may_hold_lone_surrogates_ = may_hold_lone_surrogates_ || may_hold_lone_surrogate(value);
        if (!many_) {
            if (!has_one_ || one_.name == name) {
                has_one_ = true;
                one_.name = name;
                return std::exchange(one_.value, std::move(value));
            }
            // A second attribute moves the first into the list.
            many_ = std::make_unique<std::vector<Entry>>();
            many_->reserve(2);
            many_->push_back(std::exchange(one_, {}));
            has_one_ = false;
        }
        auto place = place_of(name);
        if (place == many_->end() || place->name != name) place = many_->insert(place, {name, {}});
        return std::exchange(place->value, std::move(value));
    }

    // Returns the text of the attribute, or nothing when there was none.
    std::optional<std::string> remove(Atom name) {
        if (!many_) {
            if (!has_one_ || one_.name != name) return std::nullopt;
            has_one_ = false;
            return std::exchange(one_, {}).value;
        }
        const auto place = place_of(name);
        if (place == many_->end() || place->name != name) return std::nullopt;
        std::string value = std::move(place->value);
        many_->erase(place);
        return value;
    }

private:
    // Where the name is, or where it would go. The list is sorted, and an element built from markup may have
    // thousands of attributes.
    std::vector<Entry>::iterator place_of(Atom name) const {
        return std::ranges::lower_bound(*many_, name, {}, &Entry::name);
    }

    // Most elements have one attribute or none: that one is kept here, and only more take a list, which
    // then holds them all.
    Entry one_;
    std::unique_ptr<std::vector<Entry>> many_;
    bool has_one_ = false;
    bool may_hold_lone_surrogates_ = false;
};

}  // namespace orvane
