// An element's attributes, set and removed in any order of their names, as markup with thousands of them
// does.
#include "core/html/dom/AttributeMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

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

// A text that counts how often it is moved or copied, which is the work of making room in the map.
struct CountedText {
    static inline size_t moves = 0;

    CountedText() = default;
    CountedText(std::string text) : text(std::move(text)) {}
    CountedText(const char* text) : text(text) {}
    CountedText(const CountedText& other) : text(other.text) { ++moves; }
    CountedText(CountedText&& other) noexcept : text(std::move(other.text)) { ++moves; }
    CountedText& operator=(const CountedText& other) {
        text = other.text;
        ++moves;
        return *this;
    }
    CountedText& operator=(CountedText&& other) noexcept {
        text = std::move(other.text);
        ++moves;
        return *this;
    }
    explicit operator std::string_view() const { return text; }

    std::string text;
};

// Markup that reuses a quarter of its names, whose atoms are old, among names interned as they come: each
// old one belongs far inside the list. Every text moves a few times, whatever the order.
TEST(AttributeMap, MakesRoomForNamesInAnyOrderWithoutMovingTheOthers) {
    constexpr uint16_t kCount = 8000;
    std::vector<uint16_t> order;
    for (uint16_t id = kCount / 4 + 1; id <= kCount; ++id) order.push_back(id);
    std::vector<uint16_t> known(kCount / 4);
    std::iota(known.begin(), known.end(), uint16_t{1});
    std::mt19937 random(44);
    std::ranges::shuffle(known, random);
    for (const uint16_t id : known) {
        const auto at = std::uniform_int_distribution<size_t>(0, order.size())(random);
        order.insert(order.begin() + static_cast<ptrdiff_t>(at), id);
    }

    BasicAttributeMap<CountedText> attributes;
    std::map<uint16_t, std::string> expected;
    CountedText::moves = 0;
    for (const uint16_t id : order) {
        EXPECT_EQ(attributes.set(Atom::from_id(id), std::to_string(id)).text, "");
        expected[id] = std::to_string(id);
    }

    // A name given again keeps its place and takes the later text, whether it waits to be filed or not.
    for (const uint16_t id : {uint16_t{1}, uint16_t{kCount / 8}, uint16_t{kCount}}) {
        EXPECT_EQ(attributes.set(Atom::from_id(id), "again").text, std::to_string(id));
        expected[id] = "again";
        EXPECT_EQ(attributes.find(Atom::from_id(id))->text, "again");
    }
    EXPECT_EQ(attributes.remove(Atom::from_id(kCount / 16))->text, std::to_string(kCount / 16));
    expected.erase(kCount / 16);
    EXPECT_EQ(attributes.remove(Atom::from_id(kCount / 16)), std::nullopt);
    EXPECT_EQ(attributes.size(), expected.size());

    const auto listed = [](const BasicAttributeMap<CountedText>& map) {
        std::map<uint16_t, std::string> seen;
        uint16_t previous = 0;
        for (const auto& entry : map) {
            EXPECT_LT(previous, entry.name.id());
            previous = entry.name.id();
            seen[entry.name.id()] = entry.value.text;
        }
        return seen;
    };
    EXPECT_EQ(listed(attributes), expected);
    EXPECT_LE(CountedText::moves, 8u * kCount);

    // Once read in order, the map goes on taking names, and a copy files those that wait as reading does.
    EXPECT_EQ(attributes.set(Atom::from_id(kCount / 16), "back").text, "");
    expected[kCount / 16] = "back";
    const BasicAttributeMap<CountedText> copy(attributes);
    EXPECT_EQ(listed(copy), expected);
    EXPECT_EQ(listed(attributes), expected);
}

// The one attribute that a map without a list keeps, through a second that makes the list and removals that
// leave one or none; a text that may hold a lone surrogate is remembered through all of it, and by a copy.
TEST(AttributeMap, KeepsOneAttributeAndWhatItsTextsMayHoldThroughEveryChange) {
    const Atom first = Atom::from_id(3), second = Atom::from_id(2);
    const auto names = [](const AttributeMap& map) {
        std::string listed;
        for (const AttributeMap::Entry& entry : map)
            listed += std::to_string(entry.name.id()) + "=" + entry.value + " ";
        return listed;
    };
    AttributeMap one;
    EXPECT_EQ(names(one), "");
    EXPECT_EQ(one.set(first, "a"), "");
    EXPECT_EQ(one.set(first, "b"), "a");
    EXPECT_EQ(names(one), "3=b ");
    EXPECT_FALSE(one.may_hold_lone_surrogates());
    EXPECT_EQ(one.remove(second), std::nullopt);
    EXPECT_EQ(one.remove(first), "b");
    EXPECT_EQ(names(one), "");
    EXPECT_EQ(one.find(first), nullptr);

    AttributeMap map;
    EXPECT_EQ(map.set(first, "\xED\xA0\x80"), "");
    EXPECT_TRUE(map.may_hold_lone_surrogates());
    EXPECT_EQ(map.set(second, "c"), "");
    EXPECT_EQ(names(map), "2=c 3=\xED\xA0\x80 ");
    EXPECT_EQ(map.remove(first), "\xED\xA0\x80");
    EXPECT_EQ(map.remove(second), "c");
    EXPECT_EQ(names(map), "");
    EXPECT_TRUE(map.may_hold_lone_surrogates());

    AttributeMap single;
    single.set(first, "\xED\xA0\x80");
    EXPECT_EQ(single.remove(first), "\xED\xA0\x80");
    EXPECT_EQ(single.set(second, "d"), "");
    const AttributeMap copy(single);
    EXPECT_EQ(names(copy), "2=d ");
    EXPECT_TRUE(copy.may_hold_lone_surrogates());
}

}  // namespace
}  // namespace orvane
