// The read-only view of a page's CSS that `document.styleSheets` gives to script.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/html/css/H5CssSelector.h"
#include "core/script/ScriptBinding.h"

namespace orvane {

// One selector with its declarations. Both texts are rebuilt from the parsed form, and are not valid CSS.
class H5CSSStyleRule final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(H5CSSStyleRule);

    explicit H5CSSStyleRule(ObjectPtr<H5CssSelector> selector) : selector_(std::move(selector)) {}

    std::string get_selector_text() const;
    std::string get_css_text() const;

private:
    ObjectPtr<H5CssSelector> selector_;
};

// The rules that the document's one sheet held when this object was made.
class H5CSSStyleSheet final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(H5CSSStyleSheet);

    explicit H5CSSStyleSheet(std::span<const ObjectPtr<H5CssSelector>> selectors);

    const std::vector<ObjectPtr<H5CSSStyleRule>>& get_css_rules() const { return rules_; }

    void gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) override;

private:
    std::vector<ObjectPtr<H5CSSStyleRule>> rules_;
};

}  // namespace orvane
