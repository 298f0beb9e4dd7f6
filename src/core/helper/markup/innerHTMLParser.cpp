/*
 * Builds a tree of nodes from markup. The mikroxml parser calls back for tags, attributes and
 * text, and a stack of open elements collects them; a closed element moves to its parent's
 * children, or to the roots when the stack is empty. parse changes roots only on success and error
 * only on failure.
 */
#include "core/helper/markup/innerHTMLParser.h"

#include "common/public/string_util.h"
#include "core/helper/markup/mikroxml.h"

namespace orvane::html_parse {
namespace {

class Parser final : public mikroxml::parser {
public:
    NodeList take_roots() { return std::move(roots_); }

    // An element that is still open at the end would be lost with all it holds.
    void finish() {
        end();
        if (!open_.empty()) fail("unclosed tag: " + open_.back()->name, open_lines_.back());
    }

private:
    void on_start_tag(std::string_view name) override {
        if (open_.size() == kMaxDepth) return fail("elements are nested too deeply");
        open_.push_back(std::make_unique<Node>());
        open_.back()->name = name;
        open_lines_.push_back(line());
    }

    void on_attribute(std::string_view name, std::string_view value) override {
        // Belongs to the element opened last; a repeated name keeps its last value.
        open_.back()->attributes[tinystl::string(name)] = tinystl::string(value);
    }

    void on_end_tag(std::string_view name) override {
        if (open_.empty()) return fail("unexpected end tag");
        std::unique_ptr<Node> node = std::move(open_.back());
        open_.pop_back();
        open_lines_.pop_back();
        // An empty name closes the innermost element, whatever it is called.
        if (!name.empty() && name != node->name) return fail("unmatched end tag");
        (open_.empty() ? roots_ : open_.back()->children).push_back(std::move(node));
    }

    void on_text(std::string_view text) override {
        text = trimmed(text, " \t\n");
        // Text outside elements and blank text are dropped.
        if (open_.empty() || text.empty()) return;
        open_.back()->children.emplace_back(std::make_unique<Node>())->text = text;
    }

    NodeList roots_;
    NodeList open_;                     // innermost last
    // Pushed and popped together with open_, so finish can name the line of the innermost element.
    std::vector<uint32_t> open_lines_;  // where each of them starts
};

}  // namespace

bool parse(std::string_view text, NodeList& roots, std::string& error) {
    Parser parser;
    parser.feed(text);
    parser.finish();
    if (!parser.error().empty()) {
        error = parser.error();
        return false;
    }
    roots = parser.take_roots();
    return true;
}

}  // namespace orvane::html_parse
