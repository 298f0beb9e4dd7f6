// The HTML parser's tree of a page.
#pragma once

#include <gumbo.h>

#include <memory_resource>
#include <string>
#include <string_view>

#include "self_closing_tags.h"

namespace ofbs {

// The tree lives in an arena: freeing it node by node would recurse as deep as the input nests.
class ParsedHtml {
public:
    // The markup as the parser is given it: without a byte-order mark, and with self-closed tags closed.
    static std::string prepared(std::string_view html) {
        if (html.starts_with("\xEF\xBB\xBF")) html.remove_prefix(3);
        return close_self_closing_tags(html);
    }

    // Of prepared markup.
    explicit ParsedHtml(std::string text) : text_(std::move(text)) {
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0;
        options.userdata = &arena_;
        options.allocator = [](void* arena, size_t size) {
            return static_cast<std::pmr::memory_resource*>(arena)->allocate(size);
        };
        options.deallocator = [](void*, void*) {};
        root_ = gumbo_parse_with_options(&options, text_.data(), text_.size())->root;
    }

    const GumboElement& root() const { return root_->v.element; }

private:
    std::string text_;  // The tree points into it.
    std::pmr::monotonic_buffer_resource arena_{};
    const GumboNode* root_;
};

}  // namespace ofbs
