// Which elements below one whose classes changed may match other rules for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvane {

class AncestorFilter;
class ClassNames;
class H5CssSelector;
class H5ElementTag;
class H5StyleSheet;

// A class change on an element alters what the elements below it match only through the rules that name a
// changed class, or test the class attribute, left of their subject; and only for the elements that such a
// rule is offered to: those with its tag, one of its classes or its id, or every one for a rule filed under
// no name. The rest keep their matches, as long as nothing else that matching reads has changed since.
class ClassChangeScope {
public:
    ClassChangeScope(const H5StyleSheet& sheet, const ClassNames& before, const ClassNames& after);

    // Whether matching the element again may give it other rules.
    bool may_change(const H5ElementTag& element) const;
    // The same for any tag whose names are in `names`, a summary of names_of.
    bool may_change_any(uint32_t names) const;

    // A summary of the element's tag, classes and id, as far as the sheet's `names_under_classes` holds
    // them: two of 28 bits for each, without regard to case. A summary of several elements ORs theirs; it
    // tells "may hold the name" or "surely not".
    static uint32_t names_of(const H5ElementTag& element, const AncestorFilter& names_under_classes);

private:
    void add(const H5CssSelector& selector);
    void sum(uint32_t bits);

    bool every_element_ = false;
    // The summary of each name, whole; past the room, any tag may be concerned.
    static constexpr size_t kSummedNames = 16;
    std::array<uint32_t, kSummedNames> name_bits_{};
    size_t summed_names_ = 0;
    bool past_room_ = false;
    // Views into the sheet's selectors, which outlive the restyle.
    std::vector<std::string_view> tags_;
    std::vector<std::string_view> classes_;
    std::vector<std::string_view> ids_;
};

}  // namespace orvane
