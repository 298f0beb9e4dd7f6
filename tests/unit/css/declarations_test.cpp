// The declaration store and shorthand expansion.
#include <gmock/gmock.h>

#include "core/html/css/H5CssTransform.h"
#include "css_test_support.h"

namespace orvane {
namespace {

TEST(Declarations, ParsesBlocks) {
    const std::pair<const char*, DeclarationTexts> cases[] = {
        {" COLOR : Red ;; top:1px;", {{"color", "Red"}, {"top", "1px"}}},
        {"top:1; top:2; left:1 !IMPORTANT; left:2", {{"top", "2"}, {"left", "1 !"}}},
        {"top:1 ! important; left:1!; right:!!", {{"top", "1"}, {"left", "1!"}}},
        {"top; :1; left: ", {}},
        {"a:url(x;y); b:\"x;y!z\"; c:'x;y'", {{"a", "url(x;y)"}, {"b", "\"x;y!z\""}, {"c", "'x"}}},
        {"/* a */top:/*/;*/1; /* b\n*/left:2", {{"top", "1"}, {"/* b\n*/left", "2"}}},
        // A length whose number has no digit is no length, and leaves what was declared before; a shorthand
        // with such a part is left out whole. Keywords stay.
        {"width:1px; width:-webkit-fill-available; margin:-x 2px; border:-x; top:-.5px; font-family:-x",
         {{"width", "1px"}, {"top", "-.5px"}, {"font-family", "-x"}}},
        {"font-size:9px; font-size:-webkit-xxx-large; line-height:-x; letter-spacing:-.;"
         "text-stroke-width:-x; border-top-left-radius-x:-x; -orvane-box-shadow-blur-radius:-x;"
         "transform-origin:5px -x; background-size:-x; background-position:left -x; font-weight:-x",
         {{"font-size", "9px"}, {"font-weight", "-x"}}},
        {"background-size:calc(100% - 20px) auto", {{"background-size", "calc(100% - 20px) auto"}}},
        {"font-size:xx-small; line-height:normal; letter-spacing:normal; max-width:none;"
         "background-size:auto",
         {{"font-size", "xx-small"},
          {"line-height", "normal"},
          {"letter-spacing", "normal"},
          {"max-width", "none"},
          {"background-size", "auto"}}},
    };
    for (const auto& [block, expected] : cases) EXPECT_EQ(texts_of(style_of(block)), expected) << block;
}

TEST(Declarations, CascadeRespectsImportanceAndSharesValues) {
    const H5Style first = style_of("top:1; left:1!important; right:1!important; width:1");
    const H5Style second = style_of("top:2; left:2; right:2!important; color:red");
    H5Style declared;
    declared.combine(first);
    // The later style wins unless a plain value meets an important one: left stays 1, while right
    // becomes 2 because both are important.
    declared.combine(second);
    EXPECT_EQ(texts_of(declared),
              (DeclarationTexts{
                  {"top", "2"}, {"left", "1 !"}, {"right", "2 !"}, {"width", "1"}, {"color", "red"}}));
    // The pointers are compared, not the texts: combining takes over the value object itself.
    EXPECT_EQ(declared.find(atoms::kColor), second.find(atoms::kColor));

    // Because that object is shared, the new value has to replace the pointer in declared rather
    // than be written into the object, or second would turn blue too.
    declared.add_parsed_property(atoms::kColor, "blue");
    EXPECT_EQ(second.find(atoms::kColor)->value(), "red");
    declared.clear();
    EXPECT_EQ(declared.find(atoms::kTop), nullptr);
}

TEST(Declarations, FindsEachOfManyProperties) {
    H5Style style;
    const auto name = [](int i) { return Atom("--custom-" + std::to_string(i)); };
    for (int i = 600; i >= 0; --i) {
        // The atom is made before the condition is tested, so the 400 skipped names exist as atoms
        // too, and the lookups below meet known names that this style lacks.
        if (const Atom atom = name(i); i % 3 == 0) style.add_parsed_property(atom, std::to_string(i));
    }
    for (int i = 0; i <= 600; ++i) {
        const H5PropertyValue* found = style.find(name(i));
        EXPECT_EQ(found ? found->as_integer() : -1, i % 3 == 0 ? i : -1);
    }
}

TEST(Declarations, BorderFlagSpreadsAndStays) {
    EXPECT_FALSE(style_of("border-left-width:1px; border-top-left-radius:1px").has_border());
    EXPECT_FALSE(style_of("border:-x; border-radius:-x").has_border());
    for (const char* block :
         {"border:0", "border-left:0", "border-color:red", "border-radius:1px", "border-image-slice:1"}) {
        // The flag has to cross from a temporary style into declared, and then outlive the
        // declarations that raised it.
        H5Style declared;
        declared.combine(style_of(block));
        declared.clear();
        EXPECT_TRUE(declared.has_border()) << block;
    }
}

// Two holders of one store: each write to one of them leaves the other as it was.
TEST(Declarations, SharedStoresCopyBeforeEachWrite) {
    const H5Style rule = style_of("top:1px; left:2px");
    const H5Style other = style_of("right:3px");
    const std::pair<const char*, void (*)(SharedDeclarations&, const H5Style&)> writes[] = {
        {"combine", [](SharedDeclarations& d, const H5Style& s) { d.combine(s); }},
        {"add", [](SharedDeclarations& d, const H5Style&) { d.add_parsed_property(atoms::kTop, "9px"); }},
        {"clear", [](SharedDeclarations& d, const H5Style&) { d.clear(); }},
    };
    for (const auto& [label, write] : writes) {
        SharedDeclarations a, b;
        a.combine(rule);
        b.combine(rule);
        a.share();
        b.share();
        // Ends the test if sharing failed, since the address check after the write would then pass
        // without proving a copy.
        ASSERT_EQ(&a.get(), &b.get()) << label;
        write(a, other);
        EXPECT_NE(&a.get(), &b.get()) << label;
        EXPECT_EQ(texts_of(b.get()), texts_of(rule)) << label;
    }
}

TEST(Declarations, TakingOverAStoreKeepsTheBorderFlag) {
    SharedDeclarations model, plain, bordered;
    model.combine(style_of("top:1px"));
    bordered.combine(style_of("border:0"));
    plain.take_over(model);
    EXPECT_EQ(&plain.get(), &model.get());
    // bordered trades its declarations for the model's, yet has_border() stays true although the
    // model declares no border.
    bordered.take_over(model);
    EXPECT_TRUE(bordered.has_border());
    EXPECT_EQ(texts_of(bordered.get()), texts_of(model.get()));
    // The border must not have reached the model's store on the way.
    EXPECT_TRUE(model.get().find(atoms::kBorderTopWidth) == nullptr);
}

TEST(Declarations, RememberedReadingDependsOnHowItIsRead) {
    const H5PropertyValue percent(atoms::kOpacity, "50%", false);
    const H5PropertyValue word(atoms::kWidth, "medium", false);
    // The second round asks again once the other readings have been made. A remembered result that
    // ignored the kind of reading, the keyword table or the fallback would come back as the wrong
    // answer, such as 50 where 0.5 is due.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(percent.as_number(), 50);
        EXPECT_EQ(percent.as_number_or_percent(), 0.5f);
        EXPECT_EQ(percent.as_keyword("a;b", 1), 1);
        EXPECT_EQ(percent.as_integer(), 50);
        EXPECT_EQ(percent.as<H5CssTransformOrigin>().x, H5CssLength::percent(50));
        // medium is a length only with the border width keywords at hand; without them the word
        // reads as auto.
        EXPECT_EQ(word.as_length(kBorderWidthKeywords), css_length_medium);
        EXPECT_EQ(word.as_length(), css_length_auto);
        EXPECT_EQ(word.as_color(web_color_zero), web_color_zero);
        EXPECT_EQ(word.as_color(), WebColor());
    }
}

// The values of `names`, in which '*' stands for each of `parts`, joined by '|'; "-" for an undeclared one.
std::string longhands(const H5Style& style, std::string_view names, std::string_view parts) {
    std::vector<std::string> values;
    for (const std::string& part : split_string(parts, " ", false)) {
        const H5PropertyValue* found = style.find(Atom(string_replace_all(names, "*", part)));
        // A declared but empty value adds an empty field, so transparent|||repeat means that the
        // image and its base URL were declared empty, not missing.
        values.push_back(found ? found->value() : "-");
    }
    return join_string(values, "|");
}

TEST(Shorthands, WriteTheirLonghands) {
    // Clockwise from the top, the order in which box values are given. A missing left copies right
    // and a missing bottom copies top, so 1 2 3 gives 1|2|3|2. A fifth border-width is ignored.
    constexpr const char* kSides = "top right bottom left";
    // Clockwise too: 4px 8px puts 4px on top-left and bottom-right and 8px on the other two.
    // Values after the slash are the y radii. Unlike border-width, five radii void the
    // declaration.
    constexpr const char* kCorners = "top-left top-right bottom-right bottom-left";
    constexpr const char* kFont = "font-style font-variant font-weight font-size line-height font-family";
    // Lengths are given out in order, x, y, blur, then spread, even with inset between them; a
    // spread not written becomes 0px.
    constexpr const char* kShadow = "inset color offset-x offset-y blur-radius spread-radius";
    // Numbers belong to the slice until another word ends the run: in 10 20 round 30 the slice is
    // 10 20 and the 30 is passed over. Parentheses nest, so url(a(1).png)5 splits after the outer
    // one.
    constexpr const char* kImage = "source slice repeat model";
    // The first box word sets origin and the second clip. background:none turns the earlier red to
    // transparent, while a position that isn't given keeps the earlier 1px. The base URL is the
    // one passed to style_of().
    constexpr const char* kBackground = "color image image-baseurl repeat attachment origin clip position";
    // Entries become parallel lists, so a part left out is filled with its default to keep the
    // columns aligned: opacity 1s, width 2s steps(2, end) 3s gives the delays 0s 3s.
    constexpr const char* kTransition = "name duration delay timing-function";
    // The first time in an entry is the duration and the second the delay, whatever stands between
    // them: 2s ease-in 1s gives 2s and 1s.
    constexpr const char* kAnimation =
        "name duration delay timing-function iteration-count direction fill-mode play-state";
    // The rows with -x check that nothing is written before the whole shorthand is accepted: after
    // margin:5px 7px, a margin:-x 10px must not leave 10px on the right and left.
    const struct {
        const char *block, *names, *parts, *expected;
    } cases[] = {
        {"margin:1", "margin-*", kSides, "1|1|1|1"},
        {"margin:1 2 3", "margin-*", kSides, "1|2|3|2"},
        {"padding:1 2", "padding-*", kSides, "1|2|1|2"},
        {"border-width:1 2 3 4 5", "border-*-width", kSides, "1|2|3|4"},
        {"border:rgb(1, 2, 3) thick solid", "border-left-*", "width style color", "thick|solid|rgb(1, 2, 3)"},
        {"border-bottom:2px dashed", "border-*-style", kSides, "-|-|dashed|-"},
        {"margin:0; border:0; border-left:0; box-shadow:none", "*", "margin border border-left box-shadow",
         "-|0|-|none"},
        {"border-radius:4px 8px / 2px", "border-*-radius-x", kCorners, "4px|8px|4px|8px"},
        {"border-radius:4px 8px / 2px", "border-*-radius-y", kCorners, "2px|2px|2px|2px"},
        {"border-radius:1 2 3 4 5", "border-*-radius-x", kCorners, "-|-|-|-"},
        {"border-bottom-left-radius:1 2 3", "border-bottom-left-radius-*", "x y", "1|2"},
        {"border-spacing:1 2; border-spacing:3 4 5", "-orvane-border-spacing-*", "x y", "1|2"},
        {"text-stroke:2px rgb(1, 2, 3)", "text-stroke-*", "width color", "2px|rgb(1, 2, 3)"},
        {"text-stroke:2px", "text-stroke-*", "width color", "0|black"},
        {"font:italic bold 12px/1.5 Times New Roman", "*", kFont,
         "italic|normal|bold|12px|1.5|TimesNewRoman"},
        {"font:italic normal small-caps 800 12px \"A B\"", "*", kFont,
         "normal|small-caps|normal|12px|normal|\"A B\""},
        {"box-shadow:2px inset 3px 4px #000", "-orvane-box-shadow-*", kShadow, "inset|#000|2px|3px|4px|0px"},
        {"box-shadow:1px 1px, 2px 2px", "-orvane-box-shadow-*", kShadow, "-|-|none|none|none|none"},
        {"border-image:x url( 'b.png' ) 10 20 round 30 border", "border-image-*", kImage,
         "url( 'b.png' )|10 20|round|border"},
        {"border-image:none 10", "border-image-*", kImage, "none|0|stretch|fill"},
        {"border-image:url(a(1).png)5", "border-image-*", "source slice", "url(a(1).png)|5"},
        {"border-image:linear-gradient(rgb(1, 2, 3), red) 1 url(a)", "border-image-*", "source slice",
         "linear-gradient(rgb(1, 2, 3), red)|1"},
        {"border-image:linear-gradient(a(b(c()))) url(a b) url(c)", "border-image-*", "source", "url(c)"},
        {"background:red url(a b.png) no-repeat fixed content-box padding-box left -2px", "background-*",
         kBackground, "red|url(a b.png)|base|no-repeat|fixed|content-box|padding-box|left -2px"},
        {"background:red url(a) 1px; background:none", "background-*", kBackground,
         "transparent|||repeat|scroll|padding-box|border-box|1px"},
        {"background:1px 2px; background:3px 4px", "background-*", "position", "3px 4px"},
        {"background-position:1px!important; background:3px 4px", "background-*", "position", "1px"},
        {"background-image:url(a)", "background-*", "image image-baseurl", "url(a)|base"},
        {"transition:opacity 1s, width 2s steps(2, end) 3s", "transition-*", kTransition,
         "opacity width|1s 2s|0s 3s|ease steps(2, end)"},
        {"transition:opacity 1s 2s 3s", "transition-*", kTransition, "opacity none|1s 0s|2s 0s|ease ease"},
        {"animation:paused spin 2s ease-in 1s infinite alternate both", "animation-*", kAnimation,
         "spin|2s|1s|ease-in|infinite|alternate|both|paused"},
        {"animation:2s, b 3", "animation-*", "name duration iteration-count", "none b|2s 0s|1 3"},
        {"animation:1s 2s spin, fades 3s", "animation-*", "name duration delay", "spin fades|1s 3s|2s 0s"},
        {"animation:fade 0.4s linear alternate-reverse, b reverse", "animation-*",
         "name timing-function direction", "fade b|linear ease|alternate-reverse reverse"},
        {"display-transition:ease-in 0.5, 1", "display-transition-*", "timing-function rate",
         "ease-in ease|0.5 1"},
        {"margin:calc(1px + 2px) 3px", "margin-*", kSides, "calc(1px + 2px)|3px|calc(1px + 2px)|3px"},
        {"border-radius:calc(4px / 2) 3px", "border-radius-*", "x y", "calc(4px / 2) 3px|calc(4px / 2) 3px"},
        // A part that is no length leaves out the whole declaration.
        {"margin:5px 7px; margin:-x 10px", "margin-*", kSides, "5px|7px|5px|7px"},
        {"padding:-x 3px", "padding-*", kSides, "-|-|-|-"},
        {"border-width:1px; border-width:-x 2px", "border-*-width", kSides, "1px|1px|1px|1px"},
        {"border:1px solid red; border:-x solid blue", "*", "border border-left-width border-left-color",
         "1px solid red|1px|red"},
        {"border-left:2px solid; border-left:-.px dashed", "border-left-*", "width style", "2px|solid"},
        {"border-radius:2px; border-radius:3px / -x", "border-*", "radius radius-x top-left-radius-x",
         "2px|2px|2px"},
        {"box-shadow:1px 2px red; box-shadow:-x 2px blue", "*", "box-shadow -orvane-box-shadow-color",
         "1px 2px red|red"},
        {"font:12px/2 a; font:12px/-x b", "*", "font-size line-height font-family", "12px|2|a"},
        {"background:red 1px; background:blue -x", "background-*", "color position", "red|1px"},
        {"text-stroke:2px red; text-stroke:-x blue", "text-stroke-*", "width color", "2px|red"},
        // A function's own words are not parts: the rest of the declaration stands, as it did.
        {"padding:2px calc(50% - 1px)", "padding-*", "top", "2px"},
        {"margin:calc(10px - 5px) 3px", "margin-*", "left", "3px"},
        {"background:#ff0000 -webkit-linear-gradient(top, #fff, #000)", "background-*", "color", "#ff0000"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(longhands(style_of(row.block, "base"), row.names, row.parts), row.expected) << row.block;
    }
}

TEST(Shorthands, PassOnTheirImportance) {
    // Importance has to reach the corner's x radius, where it holds off the plain 2px that
    // follows.
    const H5Style style = style_of("border-radius:1px !important; border-top-left-radius:2px");
    EXPECT_EQ(texts_of(style).at("border-top-left-radius-x"), "1px !");
}

}  // namespace
}  // namespace orvane
