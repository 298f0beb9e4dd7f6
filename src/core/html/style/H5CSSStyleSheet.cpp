#include "core/html/style/H5CSSStyleSheet.h"

#include "core/script/ClassBuilder.h"

namespace orvane {
namespace {

std::string_view condition_mark(const H5CssAttributeSelector& condition) {
    if (condition.name == "id") return "#";
    if (condition.name == "class") return ".";
    if (condition.name == "pseudo" || condition.name == "pseudo-el") return ":";
    return condition.name;
}

// A tag stands for its whole selector, and every combinator shows as a blank.
std::string selector_text(const H5CssSelector& selector) {
    const H5CssElementSelector& compound = selector.right;
    if (!compound.tag.empty() && compound.tag != "*") return compound.tag;

    std::string text = selector.left ? selector_text(*selector.left) + ' ' : std::string();
    for (const H5CssAttributeSelector& condition : compound.conditions) {
        text.append(condition_mark(condition)).append(condition.value);
    }
    return text;
}

}  // namespace

std::string H5CSSStyleRule::get_selector_text() const {
    return selector_text(*selector_);
}

std::string H5CSSStyleRule::get_css_text() const {
    return get_selector_text() + " { " + selector_->style->to_text() + " } ";
}

OV_BIND_CLASS(H5CSSStyleRule, script::ScriptBinding, "H5CSSStyleRule") {
    members.accessor<&H5CSSStyleRule::get_css_text>("cssText").accessor<&H5CSSStyleRule::get_selector_text>(
        "selectorText");
}

H5CSSStyleSheet::H5CSSStyleSheet(std::span<const ObjectPtr<H5CssSelector>> selectors) {
    rules_.reserve(selectors.size());
    for (const auto& selector : selectors) rules_.push_back(make_object<H5CSSStyleRule>(selector));
}

void H5CSSStyleSheet::gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) {
    for (const auto& rule : rules_) rule->mark_as_member(runtime, mark);
}

OV_BIND_CLASS(H5CSSStyleSheet, script::ScriptBinding, "H5CSSStyleSheet") {
    members.accessor<&H5CSSStyleSheet::get_css_rules>("cssRules");
}

}  // namespace orvane
