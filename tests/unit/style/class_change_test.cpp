// A class change matches again only the elements below that a rule naming the class above its subject can
// reach, and they come out as if every element had been matched again.
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "core/html/dom/H5ElementTag.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

class ClassChange : public testing::Test {
protected:
    void show(const std::string& rules, const std::string& body) {
        window_ = &host.create_window();
        window_->load_html("<html><head><style>" + rules + "</style></head><body>" + body + "</body></html>");
        host.run_frames(2);
    }

    // The order of each element with an id, as the document gives it now.
    std::string orders() const {
        return window_->eval(
            "Array.from(document.querySelectorAll('[id]')).map(e => e.id + ':' + "
            "getComputedStyle(e).getPropertyValue('order')).join(' ')");
    }

    // Every element matched again, by a style sheet that the document takes in.
    void match_everything() const {
        window_->eval("document.head.appendChild(document.createElement('style')).textContent = 'u {}'");
    }

    // Elements that keep their match through the script; passed_over_ counts the elements whose children
    // were passed over with all the tags below them.
    size_t kept(const std::string& code) {
        const size_t before = H5ElementTag::matches_kept;
        const size_t subtrees = H5ElementTag::subtrees_kept;
        window_->eval(code);
        passed_over_ = H5ElementTag::subtrees_kept - subtrees;
        return H5ElementTag::matches_kept - before;
    }

    void TearDown() override { EXPECT_THAT(host.take_problems(), testing::IsEmpty()); }

    RecordingHost host;
    TestWindow* window_ = nullptr;
    size_t passed_over_ = 0;
};

std::string cards(int count) {
    std::string markup = "<div id=grid class=grid>";
    for (int i = 0; i < count; ++i) {
        markup += "<div class='card'><div class=icon></div><p class=title>t</p><span>s</span></div>";
    }
    return markup + "</div>";
}

TEST_F(ClassChange, MatchesAgainOnlyTheElementsThatARuleOverTheClassReaches) {
    show(".compact .card { width: 10px } .rare .title { color: red } .card { width: 20px }", cards(50));
    // The cards' 150 children keep theirs. The first match since the load walks them all.
    EXPECT_EQ(kept("document.getElementById('grid').className = 'grid compact'"), 150u);
    EXPECT_EQ(passed_over_, 0u);
    EXPECT_EQ(window_->eval("getComputedStyle(document.querySelector('.card')).getPropertyValue('width')"),
              "10.000000px");
    // All but the title below the card.
    EXPECT_EQ(kept("document.querySelector('.card').className = 'card rare'"), 2u);
    EXPECT_EQ(
        window_->eval("getComputedStyle(document.querySelector('.rare .title')).getPropertyValue('color')"),
        "rgba(255,0,0,1)");
    // A class that no rule names above a subject matches the element alone. The cards keep theirs, and the
    // children of each are passed over with it, but for the first card's, where the title changed since.
    EXPECT_EQ(kept("document.getElementById('grid').className = 'grid compact other'"), 53u);
    EXPECT_EQ(passed_over_, 49u);
    // The cards are matched again, and each passes over what it holds, the first card too now.
    host.run_frames(1);
    EXPECT_EQ(kept("document.getElementById('grid').className = 'grid'"), 0u);
    EXPECT_EQ(passed_over_, 50u);
    EXPECT_EQ(
        window_->eval("getComputedStyle(document.querySelectorAll('.card')[7]).getPropertyValue('width')"),
        "20.000000px");
}

// Every cascade makes an element's pseudo elements anew, so a card that holds one is never passed over.
TEST_F(ClassChange, PassesOverNoTagThatHoldsAPseudoElement) {
    show(".b::before { content: 'x' } .card { width: 20px } .compact .card { width: 10px }",
         "<div id=grid><div class=card><i></i></div><div class=card><i class=b></i></div>"
         "<div class=card><i></i></div></div>");
    kept("document.getElementById('grid').className = 'compact'");
    host.run_frames(1);
    kept("document.getElementById('grid').className = ''");
    EXPECT_EQ(passed_over_, 2u);
}

// Each case: rules, markup, the changes, and the class change on #top; every element must come out as a match
// of every element gives.
struct Case {
    const char* rules;
    const char* markup;
    const char* before;  // script run before the class change
    const char* change;
};

TEST_F(ClassChange, GivesWhatMatchingEveryElementAgainGives) {
    const std::vector<Case> cases = {
        {":not(.on) > .b { order: 1 }", "<div id=top><p id=b class=b></p></div>", "", "'on'"},
        {"[class~=on] .b { order: 2 }", "<div id=top><p id=b class=b></p></div>", "", "'x on'"},
        {".ON .b { order: 3 }", "<div id=top><p id=b class=b></p></div>", "", "'on'"},
        {".on p { order: 4 }", "<div id=top><div id=m><p id=b></p></div></div>", "", "'on'"},
        {".on [data-x] { order: 5 }", "<div id=top><p id=b data-x></p></div>", "", "'on'"},
        {".on .b::before { content: 'x'; order: 6 } .on .b { order: 7 }",
         "<div id=top><p id=b class=b></p></div>", "", "'on'"},
        // An attribute that changed with no restyle is taken in by the next match, below as above.
        {"[data-x] { order: 8 }", "<div id=top><div id=m><p id=b></p></div></div>",
         "document.getElementById('b').setAttribute('data-x', '')", "'on'"},
        {"[data-x] .b { order: 9 }", "<div id=top><div id=m><p id=b class=b></p></div></div>",
         "document.getElementById('m').setAttribute('data-x', '')", "'on'"},
        {"[data-x] .b { order: 10 }", "<div id=out><div id=top><p id=b class=b></p></div></div>",
         "document.getElementById('out').setAttribute('data-x', '')", "'on'"},
        {"#late .b { order: 11 }", "<div id=top><div id=m><p id=b class=b></p></div></div>",
         "document.getElementById('m').id = 'late'", "'on'"},
        {".on .b { order: 12 }", "<div id=top class=on><p id=b class=b></p></div>", "", "''"},
        // Changes below that a class change passing over the tags below #m must not miss.
        {".on .b { order: 14 }", "<div id=top><div id=m><p id=b></p></div></div>",
         "document.getElementById('b').className = 'b'", "'on'"},
        {".on .b { order: 15 }", "<div id=top><div id=m><p></p></div></div>",
         "Object.assign(document.getElementById('m').appendChild(document.createElement('i')), "
         "{id: 'b', className: 'b'})",
         "'on'"},
        {".on #c { order: 16 }", "<div id=top><div id=m><p id=b></p></div></div>",
         "document.getElementById('b').id = 'c'", "'on'"},
        {".on #m { order: 17 }", "<div id=top><div id=m><p id=b></p></div></div>",
         "document.getElementById('b').style.order = 'inherit'", "'on'"},
        {".on .b { order: 20 } #m { display: none }", "<div id=top><div id=m>t</div></div>",
         "Object.assign(document.getElementById('m').appendChild(document.createElement('i')), "
         "{id: 'b', className: 'b'})",
         "'on'"},
        {".on .b { order: 18 } .x .b { order: 19 }", "<div id=top><div id=m><p id=b class=b></p></div></div>",
         "document.getElementById('m').className = 'x'", "'on'"},
    };
    // Each case also after a class change that concerns nothing below, which leaves what the cascade knows
    // of the tags below for the change to use.
    for (const bool settled : {false, true}) {
        for (const Case& test : cases) {
            show(test.rules, test.markup);
            if (settled) {
                window_->eval("document.getElementById('top').className += ' warm'");
                host.run_frames(1);
            }
            window_->eval(test.before);
            window_->eval(std::string("document.getElementById('top').className = ") + test.change);
            const std::string scoped = orders();
            match_everything();
            EXPECT_EQ(scoped, orders()) << test.rules << (settled ? " (settled)" : "");
            window_->destroy();
        }
    }
}

// Where the tags below an element that the change restyles take a value of it that is not inherited, the
// change reaches them, whether the tags below it have been passed over before or not.
TEST_F(ClassChange, RestylesTheTagsThatTakeAChangedValue) {
    struct Taker {
        const char* rule;
        const char* script_before;   // before the first class change
        const char* script_between;  // between the two
        const char* id;
    };
    const std::vector<Taker> takers = {
        {"#b { width: inherit }", "", "", "b"},
        {"#c { width: inherit }", "", "", "c"},
        {"", "document.getElementById('b').style.width = 'inherit'", "", "b"},
        {"", "", "document.getElementById('b').style.width = 'inherit'", "b"},
        {"", "", "document.getElementById('c').setAttribute('style', 'width: inherit')", "c"},
    };
    for (const Taker& taker : takers) {
        show(std::string(".m { display: flex; width: 30px } .on .m { width: 50px } p { height: 4px } ") +
                 taker.rule,
             "<div id=top><div id=m class=m><p id=b></p><p id=c></p></div></div>");
        window_->eval(taker.script_before);
        window_->eval("document.getElementById('top').className += ' warm'");
        host.run_frames(1);
        window_->eval(taker.script_between);
        host.run_frames(1);
        window_->eval("document.getElementById('top').className += ' on'");
        host.run_frames(1);
        const std::string label = std::string(taker.rule) + taker.script_before + taker.script_between;
        EXPECT_EQ(window_->eval("document.getElementById('m').getBoundingClientRect().width"), "50") << label;
        EXPECT_EQ(window_->eval(std::string("document.getElementById('") + taker.id +
                                "').getBoundingClientRect().width"),
                  "50")
            << label;
        window_->destroy();
    }
}

// A value that script gives an element below cards that have been passed over before reaches it, with a
// change in another card in the same script.
TEST_F(ClassChange, RestylesWhatScriptGaveAValueToBelowCardsPassedOver) {
    show(
        ".card { display: flex; flex-direction: column; align-items: center; width: 72px; height: 50px } "
        ".compact .card { width: 64px } .icon { width: 18px; height: 18px }",
        cards(4));
    const auto toggle = [&](const char* classes) {
        window_->eval(std::string("document.getElementById('grid').className = '") + classes + "'");
        host.run_frames(1);
    };
    toggle("grid compact");
    toggle("grid");
    window_->eval(
        "const cards = document.querySelectorAll('.card'); cards[2].firstChild.style.width = 'inherit'; "
        "cards[3].appendChild(document.createElement('div'))");
    host.run_frames(1);
    toggle("grid compact");
    EXPECT_EQ(window_->eval("document.querySelectorAll('.icon')[2].getBoundingClientRect().width"), "64");
}

// A script's write of some style properties goes straight to the computed value and into the declarations,
// with no restyle: a class change above matches the element again and reads the value from them, even where
// it has passed over the tags below before.
TEST_F(ClassChange, ReadsAgainTheStylesThatAScriptWroteStraightToTheValue) {
    const std::vector<std::pair<const char*, const char*>> writes = {
        {"b.style.backgroundColor = 'inherit'", "background-color"},
        {"b.style.top = 'inherit'", "top"},
    };
    for (const auto& [write, property] : writes) {
        show("#m { background-color: red; position: relative; top: 3px } #b { position: relative }",
             "<div id=top><div id=m><p id=b></p></div></div>");
        window_->eval("document.getElementById('top').className = 'warm'");
        host.run_frames(1);
        kept("document.getElementById('top').className = ''");
        ASSERT_EQ(passed_over_, 1u) << write;
        window_->eval(std::string("const b = document.getElementById('b'); ") + write);
        window_->eval("document.getElementById('top').className = 'on'");
        const std::string read = std::string("getComputedStyle(b).getPropertyValue('") + property + "')";
        const std::string scoped = window_->eval(read);
        match_everything();
        EXPECT_EQ(scoped, window_->eval(read)) << write;
        window_->destroy();
    }
}

// An element whose children are text and comments alone is not walked for them, but the tags that join it
// later are: the class change below must reach #b, by each way in.
TEST_F(ClassChange, ReachesTagsThatJoinAnElementOfTextAlone) {
    const std::vector<const char*> joins = {
        "Object.assign(m.appendChild(document.createElement('i')), {id: 'b', className: 'b'})",
        "Object.assign(m.insertBefore(document.createElement('i'), m.firstChild), {id: 'b', className: 'b'})",
        "m.innerHTML = \"<i id='b' class='b'></i>\"",
        // A pseudo element joins it as the rule comes to hold.
        "m.id = 'b'; m.className = 'b'",
    };
    for (const char* join : joins) {
        show(".on .b { order: 3 } .on .b::before { content: 'x' }",
             "<div id=top><div id=m>t<!-- c --></div></div>");
        window_->eval(std::string("const m = document.getElementById('m'); ") + join);
        host.run_frames(1);
        window_->eval("document.getElementById('top').className = 'on'");
        EXPECT_THAT(orders(), testing::HasSubstr("b:3")) << join;
        window_->destroy();
    }
}

}  // namespace
}  // namespace orvane::test
