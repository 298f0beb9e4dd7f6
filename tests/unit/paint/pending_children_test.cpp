// The update, layout and animation passes below an element of many children visit the children that have
// work, and still reach every change, whatever the children do to the list meanwhile.
#include "PaintTest.h"

namespace orvane::test {
namespace {

constexpr int kChildren = 60;

// A box whose update, once armed, appends a new box to its parent and asks for an update of the box that
// follows it, as a change of the tree in the middle of the walk would.
class GrowingBox : public H5ElementTag {
public:
    using H5ElementTag::H5ElementTag;
    void update(float dt) override {
        H5ElementTag::update(dt);
        if (!armed) return;
        armed = false;
        H5ElementTag* parent = get_parent_element();
        if (H5Element* next = get_next_sibling()) next->mark_need_update();
        grown = get_document()->createElement("div");
        parent->appendChild(grown.get());
    }
    bool armed = false;
    ObjectPtr<H5Element> grown;
};

class PendingChildrenTest : public PaintTest {
protected:
    // A row of fixed boxes, each with a text, inside #row.
    void SetUp() override {
        std::string boxes;
        for (int index = 0; index < kChildren; ++index) {
            boxes += "<div id=b" + std::to_string(index) + " style='width:18px;height:12px'>" + "<text id=t" +
                     std::to_string(index) + " style='width:18px;height:12px'>x</text></div>";
        }
        show(
            "<div id=row "
            "style='flex-direction:row;flex-wrap:wrap;align-items:flex-start;align-content:flex-start;width:"
            "400px;height:300px'>" +
            boxes + "</div>");
        // The first frames update every box, and the first change after them looks at each once more.
        run("$('t0').textContent = 'o';");
    }
    H5ElementTag& element(const std::string& id) { return *document().get_element_by_id(id)->as_tag(); }
    H5ElementTag& row() { return element("row"); }

    // Each change by script, and what `parent` has counted of its children after it.
    struct CountCase {
        std::string code;
        bool visible_child;
        bool out_of_flow;
    };
    void follow_counts(H5ElementTag& parent, std::span<const CountCase> cases) {
        for (const CountCase& test : cases) {
            run(test.code);
            EXPECT_EQ(parent.has_visible_child(), test.visible_child) << test.code;
            EXPECT_EQ(parent.is_out_of_flow(), test.out_of_flow) << test.code;
        }
    }
};

TEST_F(PendingChildrenTest, ANewTextInOneBoxVisitsFewChildren) {
    const size_t before = H5ElementTag::children_walked;
    run("$('t37').textContent = 'yz';");
    // Each of the three passes looked at the box that changed, not at the row's sixty children.
    EXPECT_LT(H5ElementTag::children_walked - before, size_t{kChildren});
    EXPECT_THAT(placed_texts(), testing::HasSubstr("yz"));
}

TEST_F(PendingChildrenTest, ReachesAChangeDeepBelowAndPlacesIt) {
    run("$('t50').style.marginLeft = '4px'; $('t12').textContent = 'abc';");
    const Rect moved = element("t50").get_layout_box();
    EXPECT_EQ(moved.x, 4);
    EXPECT_THAT(placed_texts(), testing::HasSubstr("abc"));
    // The next change goes on from what the last frame left.
    run("$('t50').style.marginLeft = '6px';");
    EXPECT_EQ(element("t50").get_layout_box().x, 6);
    EXPECT_FALSE(row().needs_update());
}

TEST_F(PendingChildrenTest, SurvivesABoxThatChangesTheListInItsUpdate) {
    const ObjectPtr<GrowingBox> box = make_object<GrowingBox>(&document());
    row().insertBefore(box.get(), element("b20").get_next_sibling());
    host.run_frames(3);
    box->armed = true;
    box->mark_need_update();
    H5Element* next = box->get_next_sibling();
    host.run_frames(1);
    ASSERT_TRUE(box->grown);
    EXPECT_EQ(box->grown->get_parent_element(), &row());
    EXPECT_FALSE(next->needs_update());
    host.run_frames(2);
    // The box that was appended is laid out, at the end of the row.
    EXPECT_EQ(box->grown->get_layout_box().size(), (Size{20, 20}));
    EXPECT_EQ(row().get_last_child(), box->grown.get());
}

TEST_F(PendingChildrenTest, ForgetsAChildRemovedWhileItWaits) {
    run("const gone = $('b30'); gone.style.width = '10px'; gone.parentNode.removeChild(gone);"
        "$('t31').textContent = 'af';");
    EXPECT_EQ(row().get_child_count(), size_t{kChildren - 1});
    EXPECT_THAT(placed_texts(), testing::HasSubstr("af@"));
    run("$('t32').textContent = 'la';");
    EXPECT_THAT(placed_texts(), testing::HasSubstr("la@"));
}

TEST_F(PendingChildrenTest, KeepsAnAnimationOfOneChildRunning) {
    run("const sheet = document.createElement('style');"
        "sheet.textContent = '@keyframes fade { from { opacity: 1 } to { opacity: 0 } }';"
        "document.head.appendChild(sheet);"
        "$('b44').style.animation = 'fade 10s linear infinite';");
    std::vector<float> seen;
    for (int frame = 0; frame < 4; ++frame) {
        host.run_frames(1);
        seen.push_back(element("b44").get_styles().opacity);
        // A change elsewhere in the row leaves the animation to go on.
        if (frame == 1) run("$('t3').textContent = 'q';");
    }
    for (size_t index = 1; index < seen.size(); ++index) EXPECT_LT(seen[index], seen[index - 1]) << index;
}

// While most children have work, as when all of them animate, the row keeps none of them and still updates
// each in every frame; once few have work, it keeps them again.
TEST_F(PendingChildrenTest, UpdatesEveryChildWhileMostHaveWorkAndKeepsFewAfterwards) {
    window().eval("for (let i = 0; i < 60; ++i) document.getElementById('b' + i).style.width = '10px';");
    host.run_frames(1);
    for (int index = 0; index < kChildren; ++index)
        EXPECT_EQ(element("b" + std::to_string(index)).get_layout_box().width, 10) << index;

    run("const sheet = document.createElement('style');"
        "sheet.textContent = '@keyframes fade { from { opacity: 1 } to { opacity: 0 } }';"
        "document.head.appendChild(sheet);"
        "for (let i = 0; i < 60; ++i) $('b' + i).style.animation = 'fade 10s linear infinite';");
    std::vector<float> before(kChildren);
    for (int frame = 0; frame < 3; ++frame) {
        for (int index = 0; index < kChildren; ++index)
            before[index] = element("b" + std::to_string(index)).get_styles().opacity;
        host.run_frames(1);
        for (int index = 0; index < kChildren; ++index) {
            EXPECT_LT(element("b" + std::to_string(index)).get_styles().opacity, before[index])
                << "frame " << frame << ", box " << index;
        }
    }
    run("for (let i = 0; i < 60; ++i) $('b' + i).style.animation = '';");
    run("$('t3').textContent = 'q';");
    const size_t walked = H5ElementTag::children_walked;
    run("$('t37').textContent = 'yz';");
    EXPECT_LT(H5ElementTag::children_walked - walked, size_t{kChildren});
    EXPECT_THAT(placed_texts(), testing::HasSubstr("yz"));
}

// What the row learns from its children after each change, one change after another.
TEST_F(PendingChildrenTest, FollowsTheVisibilityAndPositionOfItsChildren) {
    std::string all_hidden;
    for (int index = 0; index < kChildren; ++index)
        all_hidden += "$('b" + std::to_string(index) + "').style.visibility = 'hidden';";
    const CountCase cases[] = {
        {all_hidden, false, false},
        {"$('b41').style.visibility = 'visible';", true, false},
        {"$('b41').style.visibility = 'hidden';", false, false},
        {"$('b7').style.position = 'absolute';", false, true},
        {"$('t3').textContent = 'w';", false, true},
        {"$('b7').style.position = 'relative';", false, false},
        // A change below a box leaves the box as it was counted.
        {"$('t41').style.visibility = 'visible';", false, false},
        {"$('b59').style.visibility = 'visible';", true, false},
    };
    follow_counts(row(), cases);
}

// Text children show the visibility of their parent.
TEST_F(PendingChildrenTest, CountsTextChildrenAgainWhenTheParentsVisibilityChanges) {
    std::string words;
    for (int index = 0; index < kChildren; ++index) words += "<!-- c -->w";
    show("<div id=words style='visibility:hidden;width:400px;height:auto'>" + words + "</div>");
    H5ElementTag& words_element = element("words");
    EXPECT_FALSE(words_element.has_visible_child());
    run("$('words').style.visibility = 'visible';");
    EXPECT_TRUE(words_element.has_visible_child());
    run("$('words').style.visibility = 'hidden';");
    EXPECT_FALSE(words_element.has_visible_child());
}

// An element of few children keeps what it counted of those that had no work, and counts them all again
// when its list or its own visibility changes.
TEST_F(PendingChildrenTest, AnElementOfFewChildrenFollowsThemToo) {
    show(
        "<style>@keyframes appear { from { visibility: hidden } to { visibility: visible } }</style>"
        "<div id=few style='visibility:hidden'><div id=a></div>w<div id=b></div></div>");
    const CountCase cases[] = {
        {"", false, false},
        {"$('a').style.visibility = 'visible';", true, false},
        {"$('a').style.visibility = 'hidden';", false, false},
        // The text child takes the element's own visibility.
        {"$('few').style.visibility = 'visible';", true, false},
        {"$('few').style.visibility = 'hidden';", false, false},
        {"$('b').style.position = 'absolute';", false, true},
        {"$('few').removeChild($('b'));", false, false},
        {"const c = document.createElement('div');"
         "c.style.visibility = 'visible';"
         "$('few').appendChild(c);",
         true, false},
        {"$('few').removeChild($('few').lastChild);", false, false},
        {"$('a').style.animation = 'appear 20ms linear forwards';", true, false},
    };
    follow_counts(element("few"), cases);
}

// A card that moves on every frame has children without work: the passes leave them alone, and what they are
// asked later, where they are or how a change to one laid them out, still comes out of the card's place now.
TEST_F(PendingChildrenTest, TheChildrenOfAnElementThatMovesOnEveryFrameFollowItAndTakeTheirChanges) {
    show(
        "<style>@keyframes slide { from { transform: translate(0px, 0px) } to { transform: translate(60px, "
        "30px) } "
        "}</style><div id=mover style='animation: slide 1s linear; width:100px; height:80px'>"
        "<div id=shown style='margin-left:5px; width:10px; height:10px'></div>"
        "<div id=hidden style='visibility:hidden; width:10px; height:10px'></div></div>");
    H5ElementTag& mover = element("mover");
    const auto offset = [&](const std::string& id) {
        const Rect child = element(id).get_global_rect();
        const Rect parent = mover.get_global_rect();
        return Point{child.x - parent.x, child.y - parent.y};
    };
    float last_x = mover.get_global_rect().x;
    for (int frame = 0; frame < 6; ++frame) {
        host.run_frames(1);
        EXPECT_GT(mover.get_global_rect().x, last_x) << frame;
        last_x = mover.get_global_rect().x;
        EXPECT_EQ(offset("shown"), (Point{5, 0})) << frame;
        // The hidden child is never painted, and is asked only on every other frame.
        if (frame % 2 == 1) {
            EXPECT_EQ(offset("hidden"), (Point{0, 10})) << frame;
        }
    }

    run("$('hidden').style.opacity = '0.5';");
    EXPECT_EQ(element("hidden").get_styles().opacity, 0.5f);
    run("$('shown').style.width = '30px';"
        "const added = document.createElement('div');"
        "added.id = 'added';"
        "$('mover').appendChild(added);");
    EXPECT_EQ(element("shown").get_layout_box().width, 30);
    EXPECT_EQ(offset("added"), (Point{0, 20}));
    EXPECT_EQ(offset("hidden"), (Point{0, 10}));
}

}  // namespace
}  // namespace orvane::test
