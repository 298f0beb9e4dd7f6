// An element's attributes, set and removed in any order of their names, as markup with thousands of them
// does.
#include "core/html/dom/AttributeMap.h"

#include <gtest/gtest.h>

#include <map>

namespace orvane {
namespace {

TEST(AttributeMap, KeepsTheOrderOfTheNamesWhateverOrderTheyComeIn) {
    AttributeMap attributes;
    std::map<uint16_t, std::string> expected;
    constexpr uint16_t kCount = 1009;  // a prime, so that the steps below visit every name
    for (uint16_t step : {7, 1, 1008}) {
        for (uint16_t i = 0; i < kCount; ++i) {
            const auto id = static_cast<uint16_t>(i * step % kCount + 1);
            const std::string value = std::to_string(step) + "/" + std::to_string(i);
            const std::string before = expected.contains(id) ? *attributes.find(Atom::from_id(id)) : "";
            EXPECT_EQ(attributes.set(Atom::from_id(id), value), before);
            expected[id] = value;
            if (id % 5 == 0) {
                EXPECT_EQ(attributes.remove(Atom::from_id(id)), value);
                expected.erase(id);
            }
        }
    }
    EXPECT_EQ(attributes.remove(Atom::from_id(5)), std::nullopt);
    EXPECT_EQ(attributes.find(Atom::from_id(kCount + 1)), nullptr);

    std::map<uint16_t, std::string> seen;
    uint16_t previous = 0;
    for (const AttributeMap::Entry& entry : attributes) {
        EXPECT_LT(previous, entry.name.id());
        previous = entry.name.id();
        seen[entry.name.id()] = entry.value;
        EXPECT_EQ(*attributes.find(entry.name), entry.value);
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace orvane
