// The declaration store: the CSS declarations of one rule, keyframe or style attribute, or an element's
// cascaded result. Shorthands are expanded on the way in, so readers look up longhands by atom.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/html/css/H5PropertyValue.h"

namespace orvane {

struct RecentDeclarations;

// The URL of the sheet that a declaration comes from; attributes and scripts have none.
using CssBaseUrl = std::optional<std::string_view>;

// The longhands of a `font` value.
struct H5CssFontShorthand {
    std::string style = "normal";
    std::string variant = "normal";
    std::string weight = "normal";
    std::string size = "normal";
    std::string line_height = "normal";
    std::string family;
};

// Counted when selectors share it; elements and keyframes hold theirs by value. Copies share the
// declarations.
class H5Style final : public ReferrenceObject<0> {
public:
    using Declarations = std::vector<ObjectPtr<H5PropertyValue>>;

    // Adds the declarations of a block: the text between a rule's braces, or a style attribute.
    void parse(std::string_view text, CssBaseUrl baseurl = {});

    // Adds one declaration, expanding it if it is a shorthand. The name is case-sensitive.
    void add_property(Atom name, std::string_view value, CssBaseUrl baseurl = {}, bool important = false);
    void add_property(std::string_view name, std::string_view value, CssBaseUrl baseurl = {},
                      bool important = false);

    // Sets one entry without expansion. A normal declaration never replaces an important one.
    void add_parsed_property(Atom name, std::string_view value, bool important = false);

    // Whether add_property() would take the declaration. A declaration is left out whole when one of the
    // values it gives is no value of its property: a length property given a number without digits.
    static bool accepts(Atom name, std::string_view value);

    // Removes the declaration and, for a shorthand, every longhand that it writes, whatever their importance.
    // True when there was one. The border flag stays.
    bool remove_property(Atom name);

    // The cascade step: sets every declaration of `other` by the same rule.
    void combine(const H5Style& other);

    // Keeps the storage for the next cascade, and keeps has_border().
    void clear();

    // Null when the property is not declared. Good until the property is set again or the store cleared.
    const H5PropertyValue* find(Atom name) const {
        return maybe_present_[filter_slot(name)] ? search(name) : nullptr;
    }

    // In no promised order.
    const Declarations& declarations() const { return declarations_; }
    // Every declaration as "name:value;".
    std::string to_text() const;
    bool empty() const { return declarations_.empty(); }

    // A border shorthand was declared at some time, so the element needs its border record.
    bool has_border() const { return has_border_; }

    static H5CssFontShorthand parse_font(std::string_view text);

private:
    friend class ShorthandExpander;
    friend class SharedDeclarations;

    static constexpr size_t kFilterSize = 256;
    static size_t filter_slot(Atom name) { return name.id() % kFilterSize; }

    static bool is_invalid_value(Atom name, std::string_view value);

    const H5PropertyValue* search(Atom name) const;
    void parse_property(std::string_view declaration, CssBaseUrl baseurl);
    void set(const ObjectPtr<H5PropertyValue>& declaration);
    bool erase(Atom name);

    Declarations declarations_;  // ascending by atom id
    // The style passes ask for far more properties than are declared; this answers those without a search.
    std::bitset<kFilterSize> maybe_present_;
    bool has_border_ = false;
};

// The declared style that an element holds. Elements whose declarations are the same objects share one
// store: reading is free, and each write goes through write() or clear(), which first give the element a
// store of its own while another holds the same one. Stores and the elements that share them belong to one
// thread.
class SharedDeclarations {
public:
    SharedDeclarations() = default;
    SharedDeclarations(const SharedDeclarations&) = delete;
    SharedDeclarations& operator=(const SharedDeclarations&) = delete;
    ~SharedDeclarations();

    const H5Style& get() const { return store_ ? *store_ : kNone; }
    H5Style& write() {
        if (!store_ || store_->ref_count() != 1) make_own();
        return *store_;
    }
    // Empties the declarations and keeps has_border(), without touching a store that others hold.
    void clear();
    // The writes of H5Style, which copy a shared store first. combine() writes nothing when this holds
    // every declaration of `other` already.
    void combine(const H5Style& other);
    void add_parsed_property(Atom name, std::string_view value, bool important = false) {
        write().add_parsed_property(name, value, important);
    }

    // The reads of H5Style.
    const H5PropertyValue* find(Atom name) const { return get().find(name); }
    const H5Style::Declarations& declarations() const { return get().declarations(); }
    bool has_border() const { return get().has_border(); }

    // Holds the store of `other`, for an element that takes the declarations of another as they are. Keeps
    // has_border().
    void take_over(const SharedDeclarations& other);
    // Holds a recent store with the same declarations in place of this one, if there is one; otherwise this
    // one becomes a recent store. Called when a batch of writes is done.
    void share();
    bool is_shared() const { return store_ && store_->ref_count() != 1; }

private:
    void make_own();
    // Drops this element's hold on its store, keeping a store that nobody else holds as the next spare.
    void let_go(RecentDeclarations& recent);
    bool holds_all(const H5Style& other) const;

    // What an element without declarations reads. Made when the library loads, so that a read needs no test
    // of whether it is made yet.
    static const H5Style kNone;

    ObjectPtr<H5Style> store_;
};

}  // namespace orvane
