// An element's list of children, and its layout node's, through any order of removals, inserts and reads.
#include <random>

#include "PaintTest.h"
#include "core/html/layout/H5CssLayout.h"

namespace orvane::test {
namespace {

class ChildLists : public PaintTest {
protected:
    // Every child is 20 pixels high, so that its place in the laid-out column tells its place in yoga's list.
    void SetUp() override { fill(); }
    void fill() {
        model_.clear();
        show("<div id=list style='height:auto'></div>");
        list_ = document().get_element_by_id("list")->as_tag();
        for (int index = 0; index < kChildren; ++index) append();
    }

    void append() {
        const ObjectPtr<H5Element> child = document().createElement("div");
        list_->appendChild(child.get());
        model_.push_back(child);
    }
    void insert_at(size_t index) {
        const ObjectPtr<H5Element> child = document().createElement("div");
        list_->insertBefore(child.get(), model_[index].get());
        model_.insert(model_.begin() + static_cast<ptrdiff_t>(index), child);
    }
    void remove_at(size_t index) {
        list_->removeChild(model_[index].get());
        model_.erase(model_.begin() + static_cast<ptrdiff_t>(index));
    }
    // Puts the child at `from` before the one at `to`, an earlier sibling.
    void move_up(size_t from, size_t to) {
        list_->insertBefore(model_[from].get(), model_[to].get());
        const ObjectPtr<H5Element> child = model_[from];
        model_.erase(model_.begin() + static_cast<ptrdiff_t>(from));
        model_.insert(model_.begin() + static_cast<ptrdiff_t>(to), child);
    }

    // Every way of reading the list, which must show the model and nothing else. The first read closes what
    // the removals left open, so each reader but the first sees a closed list.
    void expect_children(const std::string& label) {
        const size_t count = model_.size();
        // Each of these reads none of the slots in between.
        EXPECT_EQ(list_->get_child_count(), count) << label;
        EXPECT_EQ(list_->has_children(), count > 0) << label;
        EXPECT_EQ(list_->get_first_child(), count ? model_.front().get() : nullptr) << label;
        EXPECT_EQ(list_->get_last_child(), count ? model_.back().get() : nullptr) << label;
        for (size_t index = 0; index < count; ++index) {
            EXPECT_EQ(model_[index]->get_index_in_parent(), index) << label << " at " << index;
        }
        std::vector<H5Element*> walked, backwards;
        for (const auto& child : list_->get_children()) walked.push_back(child.get());
        const ChildList& children = list_->get_children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            backwards.push_back(child->get());
        std::vector<H5Element*> expected;
        for (const auto& child : model_) expected.push_back(child.get());
        EXPECT_EQ(walked, expected) << label;
        std::ranges::reverse(expected);
        EXPECT_EQ(backwards, expected) << label;
        for (size_t index = 0; index < count; ++index) {
            const H5Element& child = *model_[index];
            EXPECT_EQ(list_->get_child_at(index), &child) << label << " at " << index;
            EXPECT_EQ(child.get_previous_sibling(), index ? model_[index - 1].get() : nullptr) << label;
            EXPECT_EQ(child.get_next_sibling(), index + 1 < count ? model_[index + 1].get() : nullptr)
                << label;
            EXPECT_EQ(child.get_parent_element(), list_) << label;
        }
        EXPECT_EQ(list_->get_child_at(count), nullptr) << label;
    }

    // Yoga's list, read through the layout node and through a layout of the page.
    void expect_laid_out(const std::string& label) {
        H5CssLayout& layout = *list_->get_layout();
        ASSERT_EQ(layout.child_count(), model_.size()) << label;
        for (size_t index = 0; index < model_.size(); ++index) {
            EXPECT_EQ(layout.index_of_child(model_[index]->get_layout()), index) << label << " at " << index;
        }
        host.run_frames(1);
        for (size_t index = 0; index < model_.size(); ++index) {
            EXPECT_EQ(model_[index]->get_layout_box().y, 20.0f * static_cast<float>(index))
                << label << " at " << index;
        }
        EXPECT_EQ(list_->get_layout_box().height, 20.0f * static_cast<float>(model_.size())) << label;
    }

    static constexpr int kChildren = 60;
    H5ElementTag* list_ = nullptr;
    std::vector<ObjectPtr<H5Element>> model_;
};

// Each letter is a step: f, b, m and r take off the first, the last, the middle or a random child; a appends,
// i inserts at a random place, F at the front, and u moves a random child before a random earlier one; c
// reads the list every way, and l reads yoga's list and lays the page out. The list is read and laid out once
// more at the end.
TEST_F(ChildLists, KeepTheirOrderThroughAnyRemovalsInsertsAndReads) {
    const struct {
        const char* label;
        std::string steps;
    } cases[] = {
        {"from the front", std::string(kChildren, 'f')},
        {"from the back", std::string(kChildren, 'b')},
        {"from the middle out", std::string(kChildren, 'm')},
        {"in a random order", std::string(kChildren, 'r')},
        {"all but a few, then read", std::string(kChildren - 3, 'r')},
        {"with reads in between", "mmcrrrrcfcbcmmmmmmmmmmmmmmmmmmmmmmcrrrrrrrrrrrrrrrrrrrrcfffffmmmmbbbbbc"},
        {"with layouts in between", "mmmlrrrrrrrrrrrrrrrrrrrrlfmbrlmmmmmmmmmmmmmmmmmmmmmmmmmmmlrr"},
        {"appended to with empty slots", "mmmmaaaarrrraaaaFmmmmaaaalbbbbaaaaffffaaaauc"},
        {"with inserts in between", "mmmimmmmmaaarrrrrFrrrrrrrruuummmmfffffiiiirrrrrrrrrrrrrbbbbbbbbb"},
        {"with everything in between", "rrrrcrrrrlaaaarrrrrrrruicrFrrrrmmmmmmmlmmmmaaaacrrrrrrrrrrrrrrrrfbu"},
        {"emptied, then filled again", std::string(kChildren, 'r') + "caaaaarrmaaac"},
    };
    for (const auto& [label, steps] : cases) {
        SCOPED_TRACE(label);
        fill();
        std::mt19937 random(7);
        const auto pick = [&](size_t count) {
            return std::uniform_int_distribution<size_t>(0, count - 1)(random);
        };
        for (const char step : steps) {
            const size_t count = model_.size();
            const bool removes = std::string_view("fbmr").find(step) != std::string_view::npos;
            if ((removes || step == 'u' || step == 'i') && count == 0) continue;
            switch (step) {
                case 'f': remove_at(0); break;
                case 'b': remove_at(count - 1); break;
                case 'm': remove_at(count / 2); break;
                case 'r': remove_at(pick(count)); break;
                case 'a': append(); break;
                case 'i': insert_at(pick(count)); break;
                case 'F': insert_at(0); break;
                case 'u':
                    if (count > 1) {
                        const size_t from = 1 + pick(count - 1);
                        move_up(from, pick(from));
                    }
                    break;
                case 'c': expect_children(std::string(label) + ", read"); break;
                case 'l': expect_laid_out(std::string(label) + ", laid out"); break;
                default: FAIL() << "no step " << step;
            }
        }
        expect_children(std::string(label) + ", at the end");
        expect_laid_out(std::string(label) + ", at the end");
    }
}

// A look that must not change the list sees no child while it has empty slots, and leaves them for the next
// read to close; then it sees every child.
TEST_F(ChildLists, LookThatLeavesTheListSeesNothingWhileSlotsAreEmpty) {
    remove_at(model_.size() / 2);
    const ChildList& children = list_->get_children();
    EXPECT_TRUE(children.if_closed().empty());
    EXPECT_TRUE(children.if_closed().empty());
    expect_children("closed by a read");
    const std::span<const ObjectPtr<H5Element>> seen = children.if_closed();
    ASSERT_EQ(seen.size(), model_.size());
    for (size_t index = 0; index < seen.size(); ++index) EXPECT_EQ(seen[index], model_[index]) << index;
}

// Script sees the list through its own readers, and a child that goes back where it was finds its place.
TEST_F(ChildLists, ScriptSeesOnlyTheChildrenThatAreLeft) {
    run("const list = globalThis.list = $('list');"
        "const rows = Array.from(list.children);"
        "for (let index = 1; index < rows.length - 1; index += 2) list.removeChild(rows[index]);"
        "globalThis.kept = rows.filter((_, index) => index % 2 === 0 || index === rows.length - 1);"
        "list.insertBefore(rows[1], rows[2]);"
        "kept.splice(1, 0, rows[1]);");
    EXPECT_EQ(window().eval("String(list.childNodes.length)"), std::to_string(kChildren / 2 + 2));
    EXPECT_EQ(window().eval("String(Array.from(list.children).every((row, index) => row === kept[index]))"),
              "true");
    EXPECT_EQ(window().eval("String(kept[1].nextSibling === kept[2] && list.firstChild === kept[0])"),
              "true");
}

using ChildListLayouts = PaintTest;

// The layout pass passes by a list of children that are neither tags nor have a layout node, and still places
// every child that has one: one that was given it on joining, one that kept it from an earlier parent, and
// one made with it, also in a list that was emptied since it held one. Each case gives #to a last child,
// which must lie inside #to's padding.
TEST_F(ChildListLayouts, PlaceEveryChildThatComesToHaveALayoutNode) {
    const std::string comments =
        "$('to').append(...Array.from({length: 40}, () => document.createComment('c')));";
    const struct {
        const char* label;
        const char* markup;
        const char* code;
        Rect box;
    } cases[] = {
        {"a text given its node as it joins",
         "",
         "$('to').appendChild(document.createTextNode('ab'));",
         {7, 0, 10, 10}},
        {"a text that keeps the node of its last parent",
         "<div style='padding-left:3px'>ab</div>",
         "$('to').appendChild(document.body.firstChild.firstChild);",
         {7, 0, 10, 10}},
        {"a line break, made with its node",
         "",
         "$('to').appendChild(document.createElement('br'));",
         {7, 0, 93, 0}},
        {"a text that keeps its node, in a list emptied since it held one",
         "<div style='padding-left:3px'>ab</div>",
         "$('to').textContent = 'xyz'; $('to').textContent = '';"
         "$('to').appendChild(document.body.firstChild.firstChild);",
         {7, 0, 10, 10}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        show(std::string(test.markup) + "<div id=to style='padding-left:7px;width:100px;height:auto'></div>");
        run(test.code);
        const H5Element* child = document().get_element_by_id("to")->as_tag()->get_last_child();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->get_layout_box(), test.box);
    }
}

}  // namespace
}  // namespace orvane::test
