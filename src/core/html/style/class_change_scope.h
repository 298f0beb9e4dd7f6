// Which elements below one whose classes changed may match other rules for it.
#pragma once

#include <string_view>
#include <vector>

namespace orvane {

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

private:
    void add(const H5CssSelector& selector);

    bool every_element_ = false;
    // Views into the sheet's selectors, which outlive the restyle.
    std::vector<std::string_view> tags_;
    std::vector<std::string_view> classes_;
    std::vector<std::string_view> ids_;
};

}  // namespace orvane
