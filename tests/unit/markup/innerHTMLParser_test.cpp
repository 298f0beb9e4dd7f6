/*
 * Runs markup through parse and compares the result, flattened into one string, with the expected
 * text. Every table row goes through outcome, which prints the forest on success, or an
 * exclamation mark, the error and any nodes left over on failure. An expectation that ends with
 * the error text therefore also proves that the caller's list stayed empty.
 */
#include "core/helper/markup/innerHTMLParser.h"

#include <gtest/gtest.h>

#include <map>

namespace orvane::html_parse {
namespace {

// An element reads name{attribute=value}(children), a text [text].
std::string describe(const NodeList& nodes) {
    std::string out;
    for (const auto& node : nodes) {
        // An empty name is what marks a text node; its attributes and children are not looked at.
        if (node->name.empty()) {
            out += "[" + node->text + "]";
            continue;
        }
        // Sorting by name makes the output independent of the order in which the node keeps its
        // attributes. The views point into the node, which outlives the map.
        std::map<std::string_view, std::string_view> sorted;
        for (const auto& [name, value] : node->attributes) sorted[name] = value;
        out += node->name;
        for (const auto& [name, value] : sorted)
            out += "{" + std::string(name) + "=" + std::string(value) + "}";
        out += "(" + describe(node->children) + ")";
    }
    return out;
}

std::string outcome(std::string_view markup) {
    NodeList roots;
    std::string error;
    return parse(markup, roots, error) ? describe(roots) : "!" + error + describe(roots);
}

struct Case {
    std::string_view markup;
    std::string_view expected;
};

TEST(InnerHtmlParser, BuildsTheForest) {
    // A repeated attribute shows up once with its later value, so x='1' x="2" reads {x=2}.
    // Character references to zero, a surrogate or a negative number add no text.
    const Case cases[] = {
        {"<p>a<br/>b<br />c</p><Q></Q >", "p([a]br()[b]br()[c])Q()"},
        {"<a></a>between<b>x</b>tail", "a()b([x])"},
        {"<i> a  b\r\n</i>", "i([a  b])"},
        {"<i>  &nbsp;  </i>", "i()"},
        {"<i>></i>", "i([>])"},
        {"<i>&amp;&lt;&gt;&quot;&apos;&copy;&percnt;&;</i>", "i([&<>\"'\xC2\xA9%])"},
        {"<i>&#65;&#x42;&#x20AC;&#0;&#xD800;&#-65;</i>", "i([AB\xE2\x82\xAC])"},
        {"<i>AT&T rocks;</i>", "i([AT&T rocks;])"},
        {"<a x = '1' x=\"2\" t='say \"hi\"'></a>", "a{t=say \"hi\"}{x=2}()"},
        {"<a t=\"1 &amp;\r\n2 > &\"/>", "a{t=1 &\n2 > &}()"},
        {"<!-- a > b --><!--x--><!DOCTYPE><b>x</b>", "b([x])"},
        {"<!DOCTYPE html><b>x</b>", ""},
        {"<!-- --><b>x</b>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.markup), c.expected) << c.markup;
}

TEST(InnerHtmlParser, ReportsTheFirstErrorWithItsLineAndNoNodes) {
    const Case cases[] = {
        {"<a></a><p>a<br>b</p>", "!unmatched end tag line: 1"},
        {"<B t='\n'>\n</b>", "!unmatched end tag line: 3"},
        {"</b>", "!unexpected end tag line: 1"},
        {"<i>a < b</i>", "!tag name cannot be empty line: 1"},
        {"<", "!tag name cannot be empty line: 2"},
        {"</>", "!end tag cannot be empty line: 1"},
        {"<a =", "!unexpected '=' encountered line: 1"},
        {"<input disabled >", "!Unexpected character encountered (0x3e), expected '=' line: 1"},
        {"<a b \xE9", "!Unexpected character encountered (0xffffffe9), expected '=' line: 1"},
        {"<a href=x></a>", "!Unexpected character encountered, expected \"'\" or '\"'. line: 1"},
        {"<br/ >", "!Unexpected '/' character in attribute list encountered. line: 1"},
        {"<a></a b>", "!Unexpected character encountered (b), expected '>'. line: 1"},
        {"<i>a > b</i>", "!unexpected '>' in content line: 1"},
        {"<i>AT&T;</i>", "!Unknown name character reference encountered: T line: 1"},
        {"<i>&#X42;</i>", "! line: 1"},
        {"<div>", "!unclosed tag: div line: 1"},
        {"<a></a>\n<p>a<br/>b", "!unclosed tag: p line: 2"},
        {"<br>text", "!unclosed tag: br line: 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.markup), c.expected) << c.markup;
}

TEST(InnerHtmlParser, RefusesNestingPastTheBound) {
    const auto nested = [](size_t depth) {
        std::string markup;
        for (size_t i = 0; i < depth; ++i) markup += "<a>";
        for (size_t i = 0; i < depth; ++i) markup += "</a>";
        return markup;
    };
    // Exactly kMaxDepth levels must still parse. The bound also limits the recursion in describe,
    // which goes one call deeper per level.
    EXPECT_TRUE(outcome(nested(kMaxDepth)).starts_with("a(a("));
    EXPECT_EQ(outcome(nested(100000)), "!elements are nested too deeply line: 1");
}

}  // namespace
}  // namespace orvane::html_parse
