// The lists of matched rules that alike elements hold together.
#include <gmock/gmock.h>
#include <array>

#include <vector>

#include "core/html/css/H5CssSelector.h"
#include "core/html/style/used_selectors.h"

namespace orvane {
namespace {

using Rules = std::vector<UsedSelector>;

class UsedSelectorsTest : public testing::Test {
protected:
    UsedSelectorsTest() {
        for (int i = 0; i < 40; ++i) selectors_.push_back(make_object<H5CssSelector>());
    }

    UsedSelector rule(size_t index, bool applied = true) const { return {selectors_[index].get(), applied}; }
    Rules rules(std::initializer_list<size_t> indices) const {
        Rules result;
        for (const size_t index : indices) result.push_back(rule(index));
        return result;
    }

    static void match(UsedSelectors& used, const Rules& rules) {
        UsedSelectors::Rebuild rebuild(used);
        for (const UsedSelector& rule : rules) rebuild.add(rule);
        rebuild.done();
    }
    static Rules held(const UsedSelectors& used) { return {used.items().begin(), used.items().end()}; }
    static bool same_list(const UsedSelectors& a, const UsedSelectors& b) {
        return a.items().data() == b.items().data();
    }

    std::vector<ObjectPtr<H5CssSelector>> selectors_;
};

TEST_F(UsedSelectorsTest, ARestyleKeepsASharedListOnlyWhileItComesOutTheSame) {
    for (const Rules& again :
         {rules({0, 1}), rules({0, 1, 2}), rules({0}), rules({2, 1}), Rules{}, rules({0, 3})}) {
        UsedSelectors model, alike;
        match(model, rules({0, 1}));
        alike.share(model);
        match(alike, again);
        EXPECT_EQ(held(alike), again);
        EXPECT_EQ(held(model), rules({0, 1}));
        EXPECT_EQ(same_list(model, alike), again == rules({0, 1}));
    }
}

TEST_F(UsedSelectorsTest, ARuleThatAppliesOtherwiseGivesTheElementAListOfItsOwn) {
    UsedSelectors model, alike;
    match(model, {rule(0), rule(1, false)});
    alike.share(model);
    alike.set_applied(0, true);
    EXPECT_TRUE(same_list(model, alike)) << "nothing changed";
    alike.set_applied(1, true);
    EXPECT_EQ(held(alike), rules({0, 1}));
    EXPECT_EQ(held(model), Rules({rule(0), rule(1, false)}));
}

// As a class toggled on and off above them restyles alike elements one after the other.
TEST_F(UsedSelectorsTest, ElementsThatLeaveAListTheSameWayShareWhereTheyGo) {
    UsedSelectors model, first, second, odd;
    match(model, rules({0, 1}));
    for (UsedSelectors* element : {&first, &second, &odd}) element->share(model);
    match(model, rules({0, 1, 2}));
    match(first, rules({0, 1, 2}));
    match(odd, rules({0, 1, 3}));
    match(second, rules({0, 1, 2}));
    EXPECT_TRUE(same_list(model, first) && same_list(first, second));
    EXPECT_EQ(held(odd), rules({0, 1, 3}));

    UsedSelectors back;
    back.share(model);
    match(model, rules({0, 1}));
    match(first, rules({0, 1}));
    match(back, rules({0, 1}));
    EXPECT_TRUE(same_list(model, first) && same_list(first, back));
    EXPECT_EQ(held(back), rules({0, 1}));
}

// Odd elements among alike ones, each coming out its own way, must not push out the way that the alike ones
// keep taking.
TEST_F(UsedSelectorsTest, OddElementsAmongAlikeOnesLeaveTheirWayShared) {
    UsedSelectors model;
    match(model, rules({0, 1}));
    std::array<UsedSelectors, 5> alike, odd;
    for (UsedSelectors& element : alike) element.share(model);
    for (UsedSelectors& element : odd) element.share(model);
    match(model, rules({0, 1, 2}));
    for (size_t index = 0; index < odd.size(); ++index) {
        match(odd[index], rules({0, 1, 3 + index}));
        match(alike[index], rules({0, 1, 2}));
        EXPECT_TRUE(same_list(model, alike[index])) << index;
    }
}

TEST_F(UsedSelectorsTest, KeepsEveryRuleOfALongMatch) {
    Rules many;
    for (size_t index = 0; index < selectors_.size(); ++index) many.push_back(rule(index, index % 3 == 0));
    UsedSelectors fresh, model, alike, own;
    match(fresh, many);
    match(model, rules({0}));
    alike.share(model);
    match(alike, many);
    match(own, rules({1, 2, 3}));
    match(own, many);
    for (const UsedSelectors* used : {&fresh, &alike, &own}) EXPECT_EQ(held(*used), many);
    match(own, rules({4}));
    EXPECT_EQ(held(own), rules({4}));
}

// A shared list longer than the room on the stack, which a restyle leaves after more rules than that agree:
// by a rule that differs, by one more rule, or by ending early; at the edge of the room and beyond it, while
// a third element holds the list too.
TEST_F(UsedSelectorsTest, LeavesALongSharedListAfterManyRulesAgree) {
    for (const size_t agreeing : {15u, 16u, 17u, 20u, 33u}) {
        Rules many;
        for (size_t index = 0; index <= agreeing; ++index) many.push_back(rule(index));
        Rules differs(many.begin(), many.begin() + agreeing), longer = many, shorter = differs;
        differs.push_back(rule(39));
        longer.push_back(rule(38));
        shorter.pop_back();
        for (const Rules& again : {differs, longer, shorter}) {
            UsedSelectors model, other, alike;
            match(model, many);
            other.share(model);
            alike.share(model);
            match(alike, again);
            EXPECT_EQ(held(alike), again) << agreeing;
            EXPECT_EQ(held(model), many) << agreeing;
            EXPECT_TRUE(same_list(model, other)) << agreeing;
            match(alike, many);
            EXPECT_EQ(held(alike), many) << agreeing;
        }
    }
}

}  // namespace
}  // namespace orvane
