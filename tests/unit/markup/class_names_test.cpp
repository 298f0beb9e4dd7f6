// An element's class names, kept in its record or in a block of their own.
#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/html/dom/ClassNames.h"

namespace orvane::test {
namespace {

std::vector<std::string> names_of(const ClassNames& names) {
    std::vector<std::string> found;
    names.for_each([&](std::string_view name) { found.emplace_back(name); });
    return found;
}

TEST(ClassNames, KeepsTheNamesInOrderWhereverTheyLie) {
    const std::string long_name(300, 'x');
    const struct {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a", {"a"}},
        {"  card  rare ", {"card", "rare"}},
        {"a a", {"a", "a"}},
        // 23 bytes fit in the record, a length byte before each name; one more does not.
        {"abcdefghijklmnopqrstuv", {"abcdefghijklmnopqrstuv"}},
        {"abcdefghijklmnopqrstuvw", {"abcdefghijklmnopqrstuvw"}},
        {"abcdefghij klmnopqrstu", {"abcdefghij", "klmnopqrstu"}},
        {"abcdefghij klmnopqrstuv", {"abcdefghij", "klmnopqrstuv"}},
        {"one two three four five six", {"one", "two", "three", "four", "five", "six"}},
        {"a " + long_name + " b", {"a", long_name, "b"}},
    };
    ClassNames names;
    for (const auto& test : cases) {
        names.assign(test.text);
        EXPECT_EQ(names_of(names), test.names) << test.text;
    }
    // Swapped lists keep their names, in the record or in a block.
    ClassNames other;
    other.assign("x y");
    names.assign("a " + long_name);
    names.swap(other);
    EXPECT_EQ(names_of(names), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(names_of(other), (std::vector<std::string>{"a", long_name}));
}

}  // namespace
}  // namespace orvane::test
