#include "markup_bounds.h"

#include <gumbo.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    Script,      // Holds text up to its own end tag, which a comment opener and a script tag may hide.
    Unclear,     // Changes how everything after it is read: nothing further is counted.
    Choices,     // Drops every tag but a few until it ends.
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
// Tags read as plain text to the end, or after which whatever the body holds is dropped.
constexpr std::string_view kUnclear[] = {"plaintext"};
// Start tags that end a list of choices, which drops all other tags, and those that end it inside a table.
constexpr std::string_view kEndingChoices[] = {"input", "keygen", "select", "textarea"};
constexpr std::string_view kEndingChoicesInTables[] = {"caption", "table", "tbody", "td",
                                                       "tfoot",   "th",    "thead", "tr"};
// The inline and formatting elements that also end markup of other rules.
constexpr std::string_view kBreakingInlines[] = {"b",   "big",   "code", "em",     "i",      "nobr",
                                                 "s",   "small", "span", "strike", "strong", "sub",
                                                 "sup", "tt",    "u",    "var"};
// Formatting elements that may close others of their name when they start.
constexpr std::string_view kAdoptingFormatting[] = {"a", "nobr"};
// Start tags that end markup of other rules, and a "font" that has one of these attributes.
constexpr std::string_view kLeavingForeign[] = {
    "b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
    "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
    "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
    "small", "span",  "strong",     "strike", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"};
constexpr std::string_view kLeavingFontAttributes[] = {"color", "face", "size"};
// The elements of other markup inside which the parser reads tags by its own rules again.
constexpr std::string_view kSvgIntegrationPoints[] = {"desc", "foreignobject", "title"};
constexpr std::string_view kMathIntegrationPoints[] = {"annotation-xml", "mi", "mn", "mo", "ms", "mtext"};
// Elements that hide the formatting elements kept before them, or drop those kept since.
constexpr std::string_view kFormattingMarkers[] = {"applet", "caption", "col",   "colgroup", "marquee",
                                                   "object", "table",   "tbody", "td",       "template",
                                                   "tfoot",  "th",      "thead", "tr"};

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
    if (name == "select") return Role::Choices;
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
    TagReader(std::string_view html, size_t most_attributes)
        : html_(html), most_attributes_(most_attributes) {}

    struct Attribute {
        std::string_view name;  // lower-cased, as the parser keeps it
        std::string_view value;
    };

    struct Tag {
        std::string name;
        bool is_end = false;
        bool self_closing = false;  // ends with "/>"
        unsigned line = 1;
        std::vector<Attribute> attributes;  // of a start tag, each name once, as the parser keeps the first
    };

    // What "<![CDATA[" opens where the reader stands.
    enum class Cdata {
        Comment,  // in the parser's own markup: a comment up to the next '>'
        Text,     // in markup of other rules: text up to "]]>"
        Unclear,  // either: nothing further is read
    };

    // False at the end, where the markup is read in ways that are not followed here, or in a tag that holds
    // too many attributes.
    bool next(Tag& tag) {
        for (;;) {
            const size_t open = html_.find('<', position_);
            if (open == html_.npos || open + 1 >= html_.size()) return false;
            move_to(open);
            const char after = html_[open + 1];
            if (is_letter(after) || (after == '/' && open + 2 < html_.size() && is_letter(html_[open + 2]))) {
                tag.is_end = after == '/';
                tag.line = line_;
                tag.self_closing = false;
                return read_tag(open + (tag.is_end ? 2 : 1), tag.name, tag.is_end ? nullptr : &tag);
            }
            if (html_.substr(open).starts_with("<!--")) {
                if (!skip_comment(open + 4)) return false;
            } else if (html_.substr(open).starts_with("<![CDATA[") && cdata != Cdata::Comment) {
                const size_t close = html_.find("]]>", open + 9);
                if (cdata == Cdata::Unclear || close == html_.npos) return false;
                move_to(close + 3);
            } else if (after == '!' || after == '?' || after == '/') {
                // A doctype, or what the tokenizer takes for a comment, up to the next '>'.
                const size_t close = html_.find('>', open + 2);
                if (close == html_.npos) return false;
                move_to(close + 1);
            } else {
                move_to(open + 1);
            }
        }
    }

    // Past the text of an element up to the end tag that ends it, which is read as well.
    bool skip_text_of(std::string_view name) {
        const size_t at = name == "script" ? find_script_end() : find_end_tag(name);
        if (at == html_.size()) return false;
        move_to(at);
        std::string ignored;
        return read_tag(at + 2, ignored, nullptr);
    }

    // Whether reading stopped at a tag with more attributes than the bound.
    bool crowded() const { return crowded_; }

    // Set before each tag is looked for, by what the tags so far have opened.
    Cdata cdata = Cdata::Comment;

private:
    static bool is_tag_space_or_end(char c) { return is_tag_space(c) || c == '/' || c == '>'; }

    // Whether `text` begins with a script tag's name and what ends the name.
    static bool names_script(std::string_view text) {
        return text.size() > 6 && orvane::equals_ignore_case(text.substr(0, 6), "script") &&
               is_tag_space_or_end(text[6]);
    }

    // Where the end tag that ends a script's text begins, or the end of the markup. As the tokenizer reads
    // it: "<!--" opens an escaped part, which "-->" closes; in that part a script start tag opens a doubly
    // escaped one, where a script end tag only goes back to the escaped part.
    size_t find_script_end() const {
        enum class Part { Plain, Escaped, DoublyEscaped };
        Part part = Part::Plain;
        for (size_t at = position_; at < html_.size(); ++at) {
            const char c = html_[at];
            // The dashes may be those of the opener itself, as in "<!-->".
            if (c == '>' && part != Part::Plain && html_[at - 1] == '-' && html_[at - 2] == '-') {
                part = Part::Plain;
                continue;
            }
            if (c != '<') continue;
            const std::string_view rest = html_.substr(at + 1);
            if (part == Part::Plain && rest.starts_with("!--")) {
                part = Part::Escaped;
                at += 3;  // onto the second dash
            } else if (rest.starts_with('/') && names_script(rest.substr(1))) {
                if (part != Part::DoublyEscaped) return at;
                part = Part::Escaped;
                at += 8;  // onto what ends the name, which the tokenizer takes as text here
            } else if (part == Part::Escaped && names_script(rest)) {
                part = Part::DoublyEscaped;
                at += 7;
            }
        }
        return html_.size();
    }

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

    // From the first letter of the name to past the '>'; false when the markup ends inside the tag, or when
    // the tag holds too many attributes. The attributes go to `tag` when it is given.
    bool read_tag(size_t at, std::string& name, Tag* tag) {
        name.clear();
        for (; at < html_.size() && !is_tag_space(html_[at]) && html_[at] != '/' && html_[at] != '>'; ++at)
            name += orvane::to_ascii_lower(html_[at]);
        if (tag) {
            tag->attributes.clear();
            names_.clear();
        }
        for (;;) {
            const size_t gap = at;
            while (at < html_.size() && (is_tag_space(html_[at]) || html_[at] == '/')) ++at;
            if (at >= html_.size()) return false;
            if (html_[at] == '>') {
                if (tag) tag->self_closing = at > gap && html_[at - 1] == '/';
                move_to(at + 1);
                return true;
            }
            // An attribute's name takes its first character whatever it is.
            const size_t name_begin = at;
            for (++at; at < html_.size() && !is_tag_space(html_[at]) && html_[at] != '/' &&
                       html_[at] != '>' && html_[at] != '=';
                 ++at) {
            }
            const std::string_view attribute = html_.substr(name_begin, at - name_begin);
            std::string_view value;
            while (at < html_.size() && is_tag_space(html_[at])) ++at;
            if (at < html_.size() && html_[at] == '=') {
                for (++at; at < html_.size() && is_tag_space(html_[at]); ++at) {
                }
                if (at < html_.size() && (html_[at] == '"' || html_[at] == '\'')) {
                    const size_t close = html_.find(html_[at], at + 1);
                    if (close == html_.npos) return false;
                    value = html_.substr(at + 1, close - at - 1);
                    at = close + 1;
                } else {
                    const size_t begin = at;
                    while (at < html_.size() && !is_tag_space(html_[at]) && html_[at] != '>') ++at;
                    value = html_.substr(begin, at - begin);
                }
            }
            if (tag && !keep_attribute(*tag, attribute, value)) return false;
        }
    }

    // False once the tag has more attributes than the bound.
    bool keep_attribute(Tag& tag, std::string_view name, std::string_view value) {
        std::string lower(name);
        std::ranges::transform(lower, lower.begin(), orvane::to_ascii_lower);
        const auto [kept, is_new] = names_.insert(std::move(lower));
        if (!is_new) return true;
        tag.attributes.push_back({*kept, value});
        crowded_ = tag.attributes.size() > most_attributes_;
        return !crowded_;
    }

    // From after "<!--" to past its end, which is the first "-->" or "--!>".
    bool skip_comment(size_t at) {
        if (html_.substr(at).starts_with(">")) return move_to(at + 1), true;
        if (html_.substr(at).starts_with("->")) return move_to(at + 2), true;
        const size_t close = html_.find("-->", at);
        const size_t bang = html_.find("--!>", at);
        if (bang < close) return move_to(bang + 4), true;
        if (close == html_.npos) return false;
        move_to(close + 3);
        return true;
    }

    std::string_view html_;
    size_t position_ = 0;
    unsigned line_ = 1;
    size_t most_attributes_;
    std::unordered_set<std::string> names_;  // of the tag being read; its nodes stay where they are
    bool crowded_ = false;
};

// The elements followed, innermost last. Each stands inside the one before it.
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

// The formatting elements that the parser keeps to reopen, counted from below: of those with the same name
// and the same attributes it keeps three.
class FormattingTally {
public:
    size_t size() const { return size_; }
    void clear() {
        counts_.clear();
        size_ = 0;
    }

    void add(const TagReader::Tag& tag) {
        if (uint8_t& count = counts_[kind_of(tag)]; count < 3) {
            ++count;
            ++size_;
        }
    }

private:
    // Attributes that the parser might read as the same although they are written otherwise make one kind
    // with all others of that name, which can only lower the count.
    static std::string kind_of(const TagReader::Tag& tag) {
        std::vector<TagReader::Attribute> attributes = tag.attributes;
        std::ranges::sort(attributes, {}, &TagReader::Attribute::name);
        std::string kind = tag.name;
        for (const auto& [name, value] : attributes) {
            constexpr std::string_view kRewritten("&\r\0", 3);
            if (name.find_first_of(kRewritten) != name.npos || value.find_first_of(kRewritten) != value.npos)
                return tag.name + "\1";
            kind.append(1, '\0').append(name).append(1, '=');
            for (const char c : value) kind += orvane::to_ascii_lower(c);
        }
        return kind;
    }

    std::unordered_map<std::string, uint8_t> counts_;
    size_t size_ = 0;
};

// Follows the tags of a page: the elements that certainly nest in the tree, those that are certainly open in
// the parser, and the formatting elements that it certainly keeps to reopen.
class Walker {
public:
    explicit Walker(const MarkupBounds& bounds) : bounds_(bounds) {}

    // What every tag says of the markup that may follow.
    void note(Role role) {
        if (role == Role::Formatting || role == Role::Foreign) inlines_are_plain_ = false;
    }

    // Whether markup of other rules may be open where the next tag comes.
    void set_may_be_foreign(bool may_be_foreign) { may_be_foreign_ = may_be_foreign; }

    std::optional<Overrun::Kind> start(const TagReader::Tag& tag, Role role) {
        switch (role) {
            case Role::Block:
                if (tree_.empty() && may_be_foreign_ && !is_one_of(tag.name, kBreakingBlocks)) {
                    tree_.clear();
                } else {
                    // Closing a paragraph closes whatever was opened inside it.
                    if (!tree_.holds_block()) tree_.clear();
                    tree_.push(tag.name, true);
                }
                if (tree_.size() > bounds_.deepest) return Overrun::Kind::Nesting;
                open_element(tag.name, true, is_one_of(tag.name, kBreakingBlocks));
                return open_overrun();
            case Role::Inline:
                // It is then left out of the tree's chain; the blocks around it stay a chain.
                if (inlines_are_plain_) tree_.push(tag.name, false);
                if (tree_.size() > bounds_.deepest) return Overrun::Kind::Nesting;
                open_element(tag.name, false, is_one_of(tag.name, kBreakingInlines));
                return open_overrun();
            case Role::Formatting:
                tree_.clear();
                if (is_one_of(tag.name, kAdoptingFormatting)) {
                    open_.clear();
                    formatting_.clear();
                }
                // Otherwise it may be an element of other markup, which is not kept.
                if (open_element(tag.name, false, is_one_of(tag.name, kBreakingInlines)))
                    formatting_.add(tag);
                return open_overrun();
            case Role::Void: return std::nullopt;
            default:
                if (is_one_of(tag.name, kFormattingMarkers)) formatting_.clear();
                break;
        }
        clear_chains();
        return std::nullopt;
    }

    void end(const TagReader::Tag& tag, Role role) {
        if (role == Role::Formatting || is_one_of(tag.name, kFormattingMarkers)) formatting_.clear();
        if (role == Role::Block || role == Role::Inline) {
            tree_.close(tag.name, role == Role::Inline);
        } else {
            tree_.clear();
        }
        if (role == Role::Block || role == Role::Inline || role == Role::Formatting) {
            open_.close(tag.name, role == Role::Inline);
        } else {
            open_.clear();
        }
    }

    void clear_chains() {
        tree_.clear();
        open_.clear();
    }

private:
    // An element that the parser opens on top of the others, unless it may be one of other markup: until one
    // that ends it, such markup may still be open, and would close the element. True when it is followed.
    bool open_element(const std::string& name, bool is_block, bool breaking) {
        if (open_.empty() && may_be_foreign_ && !breaking) return false;
        if (is_block && !open_.holds_block()) open_.clear();
        open_.push(name, is_block);
        return true;
    }

    std::optional<Overrun::Kind> open_overrun() const {
        if (open_.size() > bounds_.most_open || formatting_.size() > bounds_.most_open)
            return Overrun::Kind::OpenElements;
        return std::nullopt;
    }

    const MarkupBounds& bounds_;
    OpenChain tree_;  // each stands inside the one before it in the tree, the last being the current element
    OpenChain open_;  // each is open inside the one before it, with perhaps reopened ones between
    FormattingTally formatting_;
    // Until then, nothing can be reopened or moved out of an inline element, nor stand in other markup.
    bool inlines_are_plain_ = true;
    bool may_be_foreign_ = false;
};

// The elements of other markup (svg, math) that the parser has open, as long as they are certain. Inside
// them a tag opens and closes elements of that markup, a text element holds tags, and "<![CDATA[" opens text;
// a tag that ends such markup closes them all. Past what is not followed here, such markup stays unclear.
class ForeignContent {
public:
    bool is_open() const { return !open_.empty() && !unclear_; }

    // Whether the tags that follow may be read by the rules of other markup.
    bool may_be_open() const { return unclear_ ? seen_ : !open_.empty(); }

    TagReader::Cdata cdata() const {
        if (!may_be_open()) return TagReader::Cdata::Comment;
        return unclear_ ? TagReader::Cdata::Unclear : TagReader::Cdata::Text;
    }

    // A tag read while such markup is open. False when the parser reads it by its own rules: one that ends
    // the markup, and any that is not followed here, after which the markup is unclear.
    bool take(const TagReader::Tag& tag) {
        if (tag.is_end) {
            for (size_t i = open_.size(); i-- > 0;) {
                if (open_[i].name == tag.name) return open_.resize(i), true;
            }
            // Then the parser's own rules may close any of them, or none.
            unclear_ = true;
            return false;
        }
        if (open_.back().is_integration_point) {
            unclear_ = true;
            return false;
        }
        if (leaves_foreign(tag)) {
            open_.clear();
            return false;
        }
        if (!tag.self_closing) open_.push_back(element(tag.name, open_.back().is_svg));
        return true;
    }

    // A tag that the parser reads by its own rules.
    void note(const TagReader::Tag& tag, Role role) {
        if (role == Role::Foreign) seen_ = true;
        if (tag.is_end) return;
        // In a frame set the parser drops markup of other rules, which would leave the elements wrong here.
        if (tag.name == "frameset") unclear_ = true;
        if (role == Role::Foreign && !tag.self_closing) open_.push_back(element(tag.name, tag.name == "svg"));
    }

private:
    struct Element {
        std::string name;
        bool is_svg;
        bool is_integration_point;
    };

    static Element element(const std::string& name, bool is_svg) {
        const bool point =
            is_svg ? is_one_of(name, kSvgIntegrationPoints) : is_one_of(name, kMathIntegrationPoints);
        return {name, is_svg, point};
    }

    static bool leaves_foreign(const TagReader::Tag& tag) {
        if (tag.name == "font") {
            return std::ranges::any_of(tag.attributes, [](const TagReader::Attribute& attribute) {
                return is_one_of(attribute.name, kLeavingFontAttributes);
            });
        }
        return is_one_of(tag.name, kLeavingForeign);
    }

    std::vector<Element> open_;  // innermost last
    bool seen_ = false;          // a tag of other markup, start or end, was ever read by the parser's rules
    bool unclear_ = false;
};

// Lists of choices, inside which the parser drops every tag but those that end the list, scripts, and
// templates, whose markup is read as ever until they end.
class Choices {
public:
    // Whether the parser drops the tag.
    bool drop(const TagReader::Tag& tag, Role role) {
        if (!tag.is_end && tag.name == "table") may_be_in_table_ = true;
        if (tag.name == "template") {
            if (!tag.is_end) {
                below_templates_.push_back(open_);
                open_ = false;
            } else if (!below_templates_.empty()) {
                open_ = below_templates_.back();
                below_templates_.pop_back();
            }
            return false;
        }
        if (!open_) {
            open_ = !tag.is_end && role == Role::Choices;
            return false;
        }
        if (ends_list(tag)) {
            open_ = false;
            return false;
        }
        return tag.is_end || role != Role::Script;
    }

private:
    bool ends_list(const TagReader::Tag& tag) const {
        if (may_be_in_table_ && is_one_of(tag.name, kEndingChoicesInTables)) return true;
        return tag.is_end ? tag.name == "select" : is_one_of(tag.name, kEndingChoices);
    }

    bool open_ = false;
    bool may_be_in_table_ = false;       // a list in a table also ends where the table's own markup goes on
    std::vector<bool> below_templates_;  // whether a list was open where each open template began
};

}  // namespace

std::optional<Overrun> first_overrun(std::string_view html, const MarkupBounds& bounds) {
    TagReader reader(html, bounds.most_attributes);
    Walker walker(bounds);
    Choices choices;
    ForeignContent foreign;
    TagReader::Tag tag;
    for (;;) {
        reader.cdata = foreign.cdata();
        if (!reader.next(tag)) break;
        const Role role = role_of(tag.name);
        // An element of other markup stands apart from the elements followed.
        if (foreign.is_open() && foreign.take(tag)) {
            walker.clear_chains();
            continue;
        }
        if (choices.drop(tag, role)) continue;
        walker.note(role);
        foreign.note(tag, role);
        walker.set_may_be_foreign(foreign.may_be_open());
        if (!tag.is_end && (role == Role::RawText || role == Role::Script)) {
            if (foreign.may_be_open()) return std::nullopt;
            walker.clear_chains();
            if (!reader.skip_text_of(tag.name)) return std::nullopt;
            continue;
        }
        if (!tag.is_end && role == Role::Unclear) return std::nullopt;
        if (tag.is_end) {
            walker.end(tag, role);
        } else if (const std::optional<Overrun::Kind> kind = walker.start(tag, role)) {
            return Overrun{*kind, tag.line};
        }
    }
    if (reader.crowded()) return Overrun{Overrun::Kind::Attributes, tag.line};
    return std::nullopt;
}

}  // namespace ofbs
