#include "nesting_bound.h"

#include <gumbo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/public/string_util.h"

namespace ofbs {
namespace {

// What a tag does to the elements that are followed, by the parser's rules for a page's body.
enum class Role {
    // Special elements that close an open paragraph and are closed only by their own end tag or an
    // ancestor's. A chain of them stays a chain, whatever the parser later moves about.
    Block,
    // Elements of no rule of their own: opened on top, closed by an end tag of their name below no block.
    Inline,
    Void,        // Opened and closed at once.
    Formatting,  // May be reopened and moved about by later markup.
    Foreign,     // Begins markup of other rules.
    RawText,     // Holds text up to its own end tag.
    Script,      // Holds text up to its own end tag, unless it holds a comment opener.
    Unclear,     // Changes how everything after it is read: nothing further is counted.
    Other,       // Anything else, which may close any of the elements that are followed.
};

constexpr std::string_view kBlocks[] = {"address", "article", "aside",    "blockquote", "center", "dir",
                                        "div",     "dl",      "fieldset", "figcaption", "figure", "footer",
                                        "header",  "hgroup",  "listing",  "menu",       "nav",    "ol",
                                        "pre",     "section", "ul"};
// The blocks that also end markup of other rules, so that they stand in the body when they come after it.
constexpr std::string_view kBreakingBlocks[] = {"blockquote", "center", "div", "dl", "listing",
                                                "menu",       "ol",     "pre", "ul"};
constexpr std::string_view kInlines[] = {"abbr", "bdi", "bdo",  "cite", "dfn", "kbd", "label",
                                         "mark", "q",   "samp", "span", "sub", "sup", "var"};
constexpr std::string_view kVoids[] = {"br", "img", "input", "wbr"};
constexpr std::string_view kFormatting[] = {"a",    "b", "big",   "code",   "em",     "font", "i",
                                            "nobr", "s", "small", "strike", "strong", "tt",   "u"};
constexpr std::string_view kForeign[] = {"math", "svg"};
constexpr std::string_view kRawText[] = {"iframe",   "noembed", "noframes", "style",
                                         "textarea", "title",   "xmp"};
constexpr std::string_view kUnclear[] = {"frameset", "noscript", "plaintext", "select", "template"};

template <size_t N>
bool is_one_of(std::string_view name, const std::string_view (&names)[N]) {
    return std::ranges::find(names, name) != std::end(names);
}

Role role_of(std::string_view name) {
    if (is_one_of(name, kBlocks)) return Role::Block;
    if (is_one_of(name, kInlines)) return Role::Inline;
    if (is_one_of(name, kVoids)) return Role::Void;
    if (is_one_of(name, kFormatting)) return Role::Formatting;
    if (is_one_of(name, kForeign)) return Role::Foreign;
    if (is_one_of(name, kRawText)) return Role::RawText;
    if (is_one_of(name, kUnclear)) return Role::Unclear;
    if (name == "script") return Role::Script;
    const bool known = gumbo_tagn_enum(name.data(), static_cast<unsigned>(name.size())) != GUMBO_TAG_UNKNOWN;
    return known ? Role::Other : Role::Inline;
}

bool is_tag_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads the markup as the parser's tokenizer does, as far as the tags go.
class TagReader {
public:
    explicit TagReader(std::string_view html) : html_(html) {}

    struct Tag {
        std::string name;
        bool is_end = false;
        unsigned line = 1;
    };

    // False at the end, or where the markup is read in ways that are not followed here.
    bool next(Tag& tag) {
        for (;;) {
            const size_t open = html_.find('<', position_);
            if (open == html_.npos || open + 1 >= html_.size()) return false;
            move_to(open);
            const char after = html_[open + 1];
            if (is_letter(after) || (after == '/' && open + 2 < html_.size() && is_letter(html_[open + 2]))) {
                tag.is_end = after == '/';
                tag.line = line_;
                return read_tag(open + (tag.is_end ? 2 : 1), tag.name);
            }
            if (html_.substr(open).starts_with("<!--")) {
                if (!skip_comment(open + 4)) return false;
            } else if (after == '!' || after == '?' || after == '/') {
                // A doctype, or what the tokenizer takes for a comment, up to the next '>'.
                if (html_.substr(open).starts_with("<![CDATA[") && cdata_is_unclear) return false;
                const size_t close = html_.find('>', open + 2);
                if (close == html_.npos) return false;
                move_to(close + 1);
            } else {
                move_to(open + 1);
            }
        }
    }

    // Past the text of an element up to the end tag of `name`, which is read as well.
    bool skip_text_of(std::string_view name) {
        const size_t at = find_end_tag(name);
        if (at == html_.size()) return false;
        move_to(at);
        std::string ignored;
        return read_tag(at + 2, ignored);
    }

    // Whether the text before the next end tag of `name` holds `marker`.
    bool text_holds(std::string_view name, std::string_view marker) const {
        return html_.substr(position_, find_end_tag(name) - position_).find(marker) != html_.npos;
    }

    // Set once markup of other rules may have begun, where "<![CDATA[" opens a section of text.
    bool cdata_is_unclear = false;

private:
    static bool is_tag_space_or_end(char c) { return is_tag_space(c) || c == '/' || c == '>'; }

    // Where the next end tag of `name` begins, or the end of the markup.
    size_t find_end_tag(std::string_view name) const {
        for (size_t at = html_.find("</", position_); at != html_.npos; at = html_.find("</", at + 1)) {
            const size_t end = at + 2 + name.size();
            if (end < html_.size() && is_tag_space_or_end(html_[end]) &&
                orvane::equals_ignore_case(html_.substr(at + 2, name.size()), name)) {
                return at;
            }
        }
        return html_.size();
    }

    // Lines count as the parser counts them: a carriage return, alone or before a line feed, ends one.
    void move_to(size_t position) {
        for (; position_ < position; ++position_) {
            const char c = html_[position_];
            if (c == '\n' && (position_ == 0 || html_[position_ - 1] != '\r')) ++line_;
            if (c == '\r') ++line_;
        }
    }

    // From the first letter of the name to past the '>'; false when the markup ends inside the tag.
    bool read_tag(size_t at, std::string& name) {
        name.clear();
        for (; at < html_.size() && !is_tag_space(html_[at]) && html_[at] != '/' && html_[at] != '>'; ++at)
            name += orvane::to_ascii_lower(html_[at]);
        for (;;) {
            while (at < html_.size() && (is_tag_space(html_[at]) || html_[at] == '/')) ++at;
            if (at >= html_.size()) return false;
            if (html_[at] == '>') {
                move_to(at + 1);
                return true;
            }
            // An attribute's name takes its first character whatever it is.
            for (++at; at < html_.size() && !is_tag_space(html_[at]) && html_[at] != '/' &&
                       html_[at] != '>' && html_[at] != '=';
                 ++at) {
            }
            while (at < html_.size() && is_tag_space(html_[at])) ++at;
            if (at >= html_.size() || html_[at] != '=') continue;
            for (++at; at < html_.size() && is_tag_space(html_[at]); ++at) {
            }
            if (at < html_.size() && (html_[at] == '"' || html_[at] == '\'')) {
                at = html_.find(html_[at], at + 1);
                if (at == html_.npos) return false;
                ++at;
            } else {
                while (at < html_.size() && !is_tag_space(html_[at]) && html_[at] != '>') ++at;
            }
        }
    }

    // From after "<!--" to past its end. A comment that "--!" might end is not followed.
    bool skip_comment(size_t at) {
        if (html_.substr(at).starts_with(">")) return move_to(at + 1), true;
        if (html_.substr(at).starts_with("->")) return move_to(at + 2), true;
        const size_t close = html_.find("-->", at);
        const size_t end = close == html_.npos ? html_.size() : close;
        if (html_.substr(at, end - at + 2).find("--!") != html_.npos || close == html_.npos) return false;
        move_to(close + 3);
        return true;
    }

    std::string_view html_;
    size_t position_ = 0;
    unsigned line_ = 1;
};

// The elements followed, innermost last. Each stands inside the one before it, and the last is the parser's
// current element.
class OpenChain {
public:
    struct Entry {
        std::string name;
        bool is_block;
    };

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    void push(std::string name, bool is_block) { entries_.push_back({std::move(name), is_block}); }

    // A paragraph may be open below the chain unless a block in it was opened since.
    bool holds_block() const {
        return std::ranges::any_of(entries_, [](const Entry& entry) { return entry.is_block; });
    }

    // An end tag of `name`. One of an inline element stops at a block; when nothing in the chain answers,
    // it may close elements below it, and with them the whole chain.
    void close(std::string_view name, bool stops_at_blocks) {
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].name == name) return entries_.resize(i);
            if (stops_at_blocks && entries_[i].is_block) return;
        }
        clear();
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace

std::optional<unsigned> first_line_nested_deeper_than(std::string_view html, size_t most) {
    TagReader reader(html);
    OpenChain chain;
    // Until then, nothing can be reopened or moved out of an inline element, nor stand in other markup.
    bool inlines_are_plain = true;
    bool may_be_foreign = false;

    TagReader::Tag tag;
    while (reader.next(tag)) {
        const Role role = role_of(tag.name);
        if (role == Role::Formatting || role == Role::Foreign) {
            inlines_are_plain = false;
            may_be_foreign = may_be_foreign || role == Role::Foreign;
            reader.cdata_is_unclear = may_be_foreign;
        }
        if (tag.is_end) {
            if (role == Role::Block || role == Role::Inline) {
                chain.close(tag.name, role == Role::Inline);
            } else {
                chain.clear();
            }
            continue;
        }
        switch (role) {
            case Role::Block:
                if (chain.empty() && may_be_foreign && !is_one_of(tag.name, kBreakingBlocks)) break;
                // Closing a paragraph closes whatever was opened inside it.
                if (!chain.holds_block()) chain.clear();
                chain.push(tag.name, true);
                if (chain.size() > most) return tag.line;
                continue;
            case Role::Inline:
                // It is then left out of the chain; the blocks around it stay a chain.
                if (!inlines_are_plain) continue;
                chain.push(tag.name, false);
                if (chain.size() > most) return tag.line;
                continue;
            case Role::Void: continue;
            case Role::RawText:
            case Role::Script:
                if (may_be_foreign) return std::nullopt;
                if (role == Role::Script && reader.text_holds(tag.name, "<!--")) return std::nullopt;
                chain.clear();
                if (!reader.skip_text_of(tag.name)) return std::nullopt;
                continue;
            case Role::Unclear: return std::nullopt;
            default: break;
        }
        chain.clear();
    }
    return std::nullopt;
}

}  // namespace ofbs
