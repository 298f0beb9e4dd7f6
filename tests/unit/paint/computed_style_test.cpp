// The computed values that script cannot read back.
#include <array>
#include <memory>
#include <new>

#include "PaintTest.h"

namespace orvane::test {

// Each test builds a small page, lets the engine compute styles, and compares fields of an
// element's record with expected values. The path is the same in most tests: styled() puts
// declarations on a span with the id "a", and styles() fetches its record through element(). A
// change to an element can give it another record, so tests call styles() again after a change
// instead of keeping an earlier reference. The last tests go on to painted colours, to visibility,
// and to states such as active that decide which rules match.
class ComputedStyle : public PaintTest {
protected:
    // The lookup is dereferenced unchecked, so the page must already hold a tag with this id.
    H5ElementTag& element(std::string_view id = "a") { return *document().get_element_by_id(id)->as_tag(); }
    const H5CSSStyles& styles(std::string_view id = "a") { return element(id).get_styles(); }

    // The declarations land inside a single-quoted attribute, so they must hold no single quote
    // themselves; url(a.png) is written bare.
    const H5CSSStyles& styled(const std::string& declarations) {
        show("<span id=a style='" + declarations + "'></span>");
        return styles();
    }
};

TEST_F(ComputedStyle, OverflowStyleHasTwoNamesAndCountsOnlyWhenScrolling) {
    // The value auto does not turn scrolling on here: it computes to Visible.
    EXPECT_EQ(styled("overflow:auto").overflow, Overflow::Visible);
    // With overflow:hidden the declared none is ignored and Auto is read. Under scroll, the -ms-
    // name decides only while the plain one is auto: auto with none gives None, but scrollbar with
    // none gives Scrollbar, although the -ms- declaration comes last.
    const std::pair<const char*, OverflowStyle> cases[] = {
        {"overflow:hidden; overflow-style:none", OverflowStyle::Auto},
        {"overflow:scroll", OverflowStyle::Scrollbar},
        {"overflow:scroll; overflow-style:auto; -ms-overflow-style:none", OverflowStyle::None},
        {"overflow:scroll; overflow-style:scrollbar; -ms-overflow-style:none", OverflowStyle::Scrollbar},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(styled(text).overflow_style, expected) << text;
}

TEST_F(ComputedStyle, OnlySomeValuesAreInherited) {
    // The span declares nothing, so whatever it reads comes from the div or from the defaults.
    show(
        "<div style='white-space:nowrap; text-stroke:2px blue; text-shadow:1px 1px; pointer-events:none;"
        "cursor:move'><span id=a></span></div>");
    EXPECT_EQ(styles().white_space, WhiteSpace::Nowrap);
    EXPECT_EQ(styles().text_stroke(), (TextStroke{2, WebColor(0, 0, 255)}));
    EXPECT_EQ(element().get_cursor(), "move");
    EXPECT_FALSE(styles().text_shadow().is_visible());
    EXPECT_EQ(styles().pointer_events, PointerEvents::Auto);
}

TEST_F(ComputedStyle, TheBackgroundRecordIsMadeOnDemandAndFallsBackToItsDefaults) {
    // A size alone, with nothing to paint, makes no record.
    EXPECT_EQ(styled("background-size:cover").background(), nullptr);

    // A lone "bottom" centres the other axis, giving 50% 100%, and 2em is 20px, as the font size
    // here is 10px. The unknown origin reads as ContentBox, which differs from the PaddingBox of
    // an origin never declared.
    const H5CssBackground* background =
        styled("background:red no-repeat bottom; background-size:2em; background-origin:odd").background();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->position, H5CssBackgroundPosition::from_string("50% 100%"));
    EXPECT_EQ(background->size.width, H5CssLength::px(20));
    EXPECT_EQ(background->repeat, BackgroundRepeat::NoRepeat);
    EXPECT_EQ(background->origin, BackgroundBox::ContentBox);

    run("$('a').style.cssText = ''");
    // Once made, the record stays after its declarations go, with its fields back at their
    // defaults.
    background = styles().background();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->color, web_color_zero);
    EXPECT_EQ(background->origin, BackgroundBox::PaddingBox);
}

TEST_F(ComputedStyle, ABorderImageWithoutASourceKeepsItsModes) {
    // The slice without a unit counts as pixels, the unknown model falls back to Border, and the
    // repeat, which is not declared, is Round.
    const H5CssBorder* border =
        styled("border-image-source:url(a.png); border-image-slice:3; border-image-model:odd").border();
    ASSERT_TRUE(border && border->image);
    EXPECT_EQ(border->image->slices.left, H5CssLength::px(3));
    EXPECT_EQ(border->image->repeat, BorderImageRepeat::Round);
    EXPECT_EQ(border->image->model, BorderImageModel::Border);

    // Only the source is cleared. The slice of 3 is still declared, yet it reads as zero without a
    // source, while the image record itself remains.
    run("$('a').style.borderImageSource = ''");
    border = styles().border();
    ASSERT_TRUE(border && border->image);
    EXPECT_EQ(border->image->slices.left, css_length_zero);
    EXPECT_EQ(border->image->model, BorderImageModel::Border);
}

TEST_F(ComputedStyle, DirectWritesArriveBeforeTheNextUpdate) {
    styled("");
    // No frame is run between this script and the reads below. The em lengths are resolved at
    // 10px, "inset" leaves no trace in the computed shadow, and an opacity that is not a number
    // becomes 0.
    window().eval(
        "var style = document.getElementById('a').style; style.borderRightColor = 'blue';"
        "style.boxShadow = 'inset 1em 2px lime'; style.bottom = '2em'; style.opacity = 'nan';");
    EXPECT_EQ(styles().border()->right.color, WebColor(0, 0, 255));
    EXPECT_EQ(styles().box_shadow(), H5CssBoxShadow::from_string("10px 2px lime"));
    EXPECT_EQ(styles().offsets.bottom, H5CssLength::px(20));
    EXPECT_EQ(styles().opacity, 0);
}

TEST_F(ComputedStyle, ASnapshotIsCompleteAndIndependent) {
    styled("border:1px solid red; background:red; background-size:4px; box-shadow:1px 2px");
    H5CSSStyles& original = element().mutable_styles();
    // The copy must come before the two writes below. If it shared the border or the shadow with
    // the original, those writes would show in it.
    const H5CSSStyles snapshot(original);
    original.mutable_border()->left.color = WebColor();
    original.set_box_shadow({}, element());
    EXPECT_EQ(snapshot.border()->left.color, WebColor(255, 0, 0));
    EXPECT_EQ(snapshot.background()->size.width, H5CssLength::px(4));
    EXPECT_EQ(snapshot.box_shadow().offset_y, H5CssLength::px(2));
}

TEST_F(ComputedStyle, TheEffectsAndBorderImageRecordsAreMadeOnlyForWhatTheyHold) {
    // Values that amount to no effect, such as none or a width of 0, must not make a record.
    for (const char* plain : {"color:red", "text-shadow:none; box-shadow:none", "text-stroke-width:0"}) {
        EXPECT_EQ(styled(plain).effects(), nullptr) << plain;
    }
    for (const char* effect : {"text-shadow:1px 1px", "box-shadow:1px 2px", "text-stroke:2px blue"}) {
        EXPECT_NE(styled(effect).effects(), nullptr) << effect;
    }
    // The others keep what an element without the record reads.
    H5CSSStyles shadowed;
    shadowed.set_effect<&H5CssEffects::text_shadow>(TextShadow{1, 1, 0, WebColor(255, 0, 0)});
    EXPECT_EQ(shadowed.box_shadow(), H5CSSStyles().box_shadow());
    EXPECT_EQ(styled("border:1px solid red").border()->image, nullptr);
    EXPECT_NE(styled("border:1px solid red; border-image-source:url(a.png)").border()->image, nullptr);
}

// The colour of each filled box in the frame, as "id:rrggbbaa".
std::string rect_colours(const host::Frame& frame) {
    std::vector<std::string> colours;
    for (const host::Command& command : frame) {
        // A frame holds other kinds of commands too; get_if gives null for those, and they are
        // skipped.
        const auto* rect = std::get_if<OvDrawRectBuffer>(&command.record);
        if (!rect) continue;
        colours.push_back(string_format("%s:%02x%02x%02x%02x", command.element_id.c_str(), rect->color.r,
                                        rect->color.g, rect->color.b, rect->color.a));
    }
    return join_string(colours, " ");
}

TEST_F(ComputedStyle, ElementsWithTheSameValuesShareOneRecordUntilOneOfThemChanges) {
    // The cases reach a's style by different routes. At opacity 0.5 the alpha of 255 becomes
    // 127.5, printed as 7f. In each case b stays ff0000ff, so the change did not leak through the
    // shared record.
    const std::pair<const char*, const char*> cases[] = {
        {"$('a').style.backgroundColor = 'blue'", "a:0000ffff b:ff0000ff"},
        {"$('a').style.opacity = '0.5'", "a:ff00007f b:ff0000ff"},
        {"$('a').className = 'blue'", "a:0000ffff b:ff0000ff"},
        {"$('a').setAttribute('style', 'background-color: blue')", "a:0000ffff b:ff0000ff"},
    };
    for (const auto& [change, colours] : cases) {
        show("<style>.blue { background-color: blue }</style><div id=a></div><div id=b></div>");
        // Addresses are compared, not values: unless both start on one record, the check after the
        // change would prove nothing.
        EXPECT_EQ(&styles("a"), &styles("b"));
        run(change);
        EXPECT_NE(&styles("a"), &styles("b")) << change;
        EXPECT_EQ(rect_colours(window().frame), colours) << change;
    }
}

// A shadow is made on the stack and copied into the record whole, padding and all; two records with the same
// shadow must still be the same, whatever the memory it was made in held.
TEST(ComputedStyleRecords, TheSameShadowMadeOverOtherBytesGivesTheSameRecord) {
    const auto made_over = [](unsigned char fill) {
        alignas(H5CssBoxShadow) std::array<unsigned char, sizeof(H5CssBoxShadow)> bytes;
        // The fill comes before the construction, so bytes that the constructor does not write,
        // such as padding, keep it.
        bytes.fill(fill);
        const auto* shadow =
            new (bytes.data()) H5CssBoxShadow(H5CssBoxShadow::from_string("1px 2px 3px red"));
        auto styles = std::make_unique<H5CSSStyles>();
        styles->set_effect<&H5CssEffects::box_shadow>(*shadow);
        return styles;
    };
    const auto zeros = made_over(0x00), others = made_over(0xa5);
    EXPECT_TRUE(*zeros == *others);
    // Only the third length differs, 4px against 3px, which shows that the comparison does not
    // simply answer yes.
    others->set_effect<&H5CssEffects::box_shadow>(H5CssBoxShadow::from_string("1px 2px 4px red"));
    EXPECT_FALSE(*zeros == *others);
}

TEST_F(ComputedStyle, AChildMadeVisibleShowsInsideAHiddenParent) {
    show("<div style='visibility:hidden'><div id=a></div></div>");
    EXPECT_EQ(order(), "");
    run("$('a').style.visibility = 'visible'");
    EXPECT_EQ(order(), "a");
}

TEST_F(ComputedStyle, ActivatingAnElementRestylesItsAncestors) {
    show("<style>#p:active { opacity: 0.5 } #a::part { order: 1 }</style><div id=p><div id=a></div></div>");
    EXPECT_FALSE(element("p").find_styles_changes());
    // Activating the child makes p:active match as well. The second call returns false because the
    // element is already active.
    EXPECT_TRUE(element().activate());
    EXPECT_FALSE(element().activate());
    // The new opacity is read only after frames have run, which apply the pending style change.
    host.run_frames(2);
    EXPECT_EQ(styles("p").opacity, 0.5f);

    // The state is taken from p alone, and the pending change is visible at once, before any
    // frame.
    element("p").set_state("active", false);
    EXPECT_TRUE(element("p").find_styles_changes());
    host.run_frames(2);
    EXPECT_EQ(styles("p").opacity, 1);

    EXPECT_EQ(element().find_pseudo_element_style("other"), nullptr);
    ASSERT_NE(element().find_pseudo_element_style("part"), nullptr);
    EXPECT_EQ(element().find_pseudo_element_style("part")->to_text(), "order:1;");
}

// Each state is on or off by itself, and a change reports whether it changed anything, for the states that
// the engine sets and for any other name.
TEST_F(ComputedStyle, StatesChangeOneAtATime) {
    show("<div id=a></div>");
    H5ElementTag& tag = element();
    // No state is switched off inside the loop, so the first check of each round also shows that
    // the states set earlier did not switch this one on.
    for (const std::string_view name : {"hover", "active", "link", "checked"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(tag.has_state(name));
        EXPECT_FALSE(tag.set_state(name, false));
        EXPECT_TRUE(tag.set_state(name, true));
        EXPECT_FALSE(tag.set_state(name, true));
        EXPECT_TRUE(tag.has_state(name));
    }
    // Switching off two of the four must leave hover and link on.
    EXPECT_TRUE(tag.set_state("active", false));
    EXPECT_TRUE(tag.set_state("checked", false));
    EXPECT_FALSE(tag.has_state("active"));
    EXPECT_FALSE(tag.has_state("checked"));
    EXPECT_TRUE(tag.has_state("hover"));
    EXPECT_TRUE(tag.has_state("link"));
    EXPECT_FALSE(tag.has_state("focus"));
}

}  // namespace orvane::test
