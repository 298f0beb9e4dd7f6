/*
 * Parses declaration text into sorted lists of H5PropertyValue objects and lets elements with
 * equal lists share one H5Style. parse() splits the text, parse_property() separates name, value
 * and importance, add_parsed_property() drops invalid values and set() settles which declaration
 * wins. SharedDeclarations holds a reference-counted store, which its combine() and clear() alter
 * only while it is the sole holder. share() belongs at the end of styling: it swaps the store for
 * an equal one remembered by the thread, and a change after that may cost a copy.
 */
#include "core/html/css/H5Style.h"

#include <algorithm>
#include <array>

#include "common/public/string_util.h"
#include "core/html/css/css_text.h"

namespace orvane {
namespace {

// Only comments that close on their own line are comments here.
std::string without_line_comments(std::string_view text) {
    std::string result;
    size_t copied = 0;
    for (size_t open = text.find("/*"); open != text.npos;) {
        size_t end = open + 2;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r' && text.substr(end, 2) != "*/")
            ++end;
        // Text is copied only when a comment closes; an opening that meets a line end first stays
        // in the result, and the search goes on from there.
        if (text.substr(end, 2) == "*/") {
            result += css_text::slice(text, copied, open);
            copied = end += 2;
        }
        open = text.find("/*", end);
    }
    return result += text.substr(copied);
}

// A binary search, so the list must be sorted by property. The result is either the declaration of
// `name` or the place to insert it; callers have to test for the end and compare the property.
template <typename Iterator>
Iterator first_not_before(Iterator begin, Iterator end, Atom name) {
    return std::lower_bound(begin, end, name, [](const ObjectPtr<H5PropertyValue>& declaration, Atom wanted) {
        return declaration->property() < wanted;
    });
}

// The properties that take one length, or a number, and nothing else but keywords.
// clang-format off
constexpr Atom kLengthNames[] = {
    atoms::kWidth, atoms::kHeight, atoms::kMinWidth, atoms::kMinHeight, atoms::kMaxWidth, atoms::kMaxHeight,
    atoms::kLeft, atoms::kTop, atoms::kRight, atoms::kBottom,
    atoms::kMarginLeft, atoms::kMarginTop, atoms::kMarginRight, atoms::kMarginBottom,
    atoms::kPaddingLeft, atoms::kPaddingTop, atoms::kPaddingRight, atoms::kPaddingBottom,
    atoms::kBorderLeftWidth, atoms::kBorderTopWidth, atoms::kBorderRightWidth, atoms::kBorderBottomWidth,
    atoms::kBorderTopLeftRadiusX, atoms::kBorderTopLeftRadiusY, atoms::kBorderTopRightRadiusX,
    atoms::kBorderTopRightRadiusY, atoms::kBorderBottomRightRadiusX, atoms::kBorderBottomRightRadiusY,
    atoms::kBorderBottomLeftRadiusX, atoms::kBorderBottomLeftRadiusY,
    atoms::kBoxShadowOffsetX, atoms::kBoxShadowOffsetY, atoms::kBoxShadowBlurRadius, atoms::kBoxShadowSpreadRadius,
    atoms::kFlexBasis, atoms::kFontSize, atoms::kLineHeight, atoms::kLetterSpacing, atoms::kTextStrokeWidth,
    atoms::kBackgroundPositionX, atoms::kBackgroundPositionY,
};
// clang-format on

// The properties that take a few lengths or keywords, separated by blanks.
constexpr Atom kLengthListNames[] = {atoms::kBackgroundPosition, atoms::kBackgroundSize,
                                     atoms::kTransformOrigin};

// Words inside a function's brackets, such as a calc's "-", are the function's and are not looked at.
bool has_word_without_digits(std::string_view value) {
    constexpr std::string_view kBlanks = " \t\n";
    int depth = 0;
    for (size_t begin = value.find_first_not_of(kBlanks); begin != value.npos;) {
        const size_t end = value.find_first_of(kBlanks, begin);
        const std::string_view word = css_text::slice(value, begin, end);
        if (depth == 0 && word.find('(') == word.npos && H5CssLength::is_number_without_digits(word))
            return true;
        // In "calc(50% - 10px) auto" the first word raises the depth to 1, "-" is passed over,
        // "10px)" brings it back to 0 and "auto" is examined.
        depth +=
            static_cast<int>(std::ranges::count(word, '(')) - static_cast<int>(std::ranges::count(word, ')'));
        // A stray closing bracket must not take the depth below 0, or the words after it would go
        // unexamined.
        depth = std::max(depth, 0);
        begin = value.find_first_not_of(kBlanks, end);
    }
    return false;
}

}  // namespace

bool H5Style::is_invalid_value(Atom name, std::string_view value) {
    if (std::ranges::count(kLengthListNames, name) > 0) return has_word_without_digits(value);
    return H5CssLength::is_number_without_digits(value) && std::ranges::count(kLengthNames, name) > 0;
}

void H5Style::parse(std::string_view text, CssBaseUrl baseurl) {
    std::string stripped;
    // `stripped` owns the characters that `text` then views, so it has to outlive the loop.
    if (contains(text, "/*")) text = stripped = without_line_comments(text);
    for (std::string_view declaration : css_text::split_declarations(text))
        parse_property(declaration, baseurl);
}

void H5Style::parse_property(std::string_view declaration, CssBaseUrl baseurl) {
    const size_t colon = declaration.find(':');
    if (colon == declaration.npos) return;
    const std::string_view name = trimmed(declaration.substr(0, colon));
    std::string_view value = trimmed(declaration.substr(colon + 1));
    if (name.empty() || value.empty()) return;

    bool important = false;
    if (contains(value, '!')) {
        const css_text::Tokens pieces = css_text::split_quoted(value, "!");
        if (pieces.empty()) return;
        if (pieces.size() > 1) {
            value = trimmed(pieces[0]);
            important = equals_ignore_case(pieces[1], "important");
        }
    }
    add_property(to_lower(name), value, baseurl, important);
}

void H5Style::add_property(std::string_view name, std::string_view value, CssBaseUrl baseurl,
                           bool important) {
    add_property(Atom(name), value, baseurl, important);
}

void H5Style::add_parsed_property(Atom name, std::string_view value, bool important) {
    // A rejected value leaves an earlier declaration of the same property in force.
    if (name.empty() || is_invalid_value(name, value)) return;
    // Scripts often write the same text again; the old declaration has been read already.
    const H5PropertyValue* old = find(name);
    if (old && old->important() == important && old->value() == value) return;
    set(make_object<H5PropertyValue>(name, value, important));
}

// Keeps the list sorted and free of duplicates. For a property already present the later
// declaration wins, unless the old one is important and the new one is not: after "red
// !important", "blue" is ignored but "blue !important" is taken.
void H5Style::set(const ObjectPtr<H5PropertyValue>& declaration) {
    const Atom name = declaration->property();
    const auto place = first_not_before(declarations_.begin(), declarations_.end(), name);
    if (place == declarations_.end() || (*place)->property() != name) {
        declarations_.insert(place, declaration);
        maybe_present_[filter_slot(name)] = true;
    } else if (declaration->important() || !(*place)->important()) {
        *place = declaration;
    }
}

bool H5Style::erase(Atom name) {
    const auto place = first_not_before(declarations_.begin(), declarations_.end(), name);
    if (place == declarations_.end() || (*place)->property() != name) return false;
    // maybe_present_ keeps its mark, so a set mark means only that the property may be here.
    declarations_.erase(place);
    return true;
}

// Declarations of `other` count as the later ones. An empty style takes over list and marks
// together, so that they agree; the H5PropertyValue objects themselves are shared.
void H5Style::combine(const H5Style& other) {
    has_border_ |= other.has_border_;
    if (empty()) {
        declarations_ = other.declarations_;
        maybe_present_ = other.maybe_present_;
        return;
    }
    for (const ObjectPtr<H5PropertyValue>& declaration : other.declarations_) set(declaration);
}

std::string H5Style::to_text() const {
    std::string text;
    for (const auto& declaration : declarations_) {
        text.append(declaration->property().view()).append(":").append(declaration->value()).append(";");
    }
    return text;
}

// has_border_ is left alone: let_go() resets it itself, while SharedDeclarations::clear() counts
// on it staying.
void H5Style::clear() {
    declarations_.clear();
    maybe_present_.reset();
}

const H5PropertyValue* H5Style::search(Atom name) const {
    const auto place = first_not_before(declarations_.begin(), declarations_.end(), name);
    return place != declarations_.end() && (*place)->property() == name ? place->get() : nullptr;
}

const H5Style SharedDeclarations::kNone;

// The stores made or shared last, which share() looks through, and a store that no element holds.
struct RecentDeclarations {
    static constexpr size_t kSlots = 32;
    // A ring of 32 stores, each with its key at the same index. The reference held here lifts
    // ref_count() above 1 once an element uses the store too, which is what keeps combine() and
    // clear() from altering a listed store.
    std::array<size_t, kSlots> keys{};
    std::array<ObjectPtr<H5Style>, kSlots> stores;
    size_t next = 0;
    // Empty, with its room kept, for the next element that needs a store of its own.
    ObjectPtr<H5Style> spare;
    // The shared store that the last clear() left, which a restyle mostly ends with again.
    ObjectPtr<H5Style> previous;
};

namespace {

// The table is made on a thread's first use, which a plain pointer tells with one access to the thread's
// storage rather than the two that the table's own first-use test takes.
RecentDeclarations& recent_declarations() {
    thread_local constinit RecentDeclarations* made = nullptr;
    if (made) [[likely]]
        return *made;
    thread_local RecentDeclarations recent;
    made = &recent;
    return recent;
}

// Mixes the addresses of the declarations, not their text, so equal text in separate objects does
// not count as equal. Since the lists are sorted, the order of adding does not matter. Three
// declarations and a border start from 3 * 2 + 1 = 7. Different lists may still share a key, so a
// match has to be confirmed by same_declarations().
size_t declarations_key(const H5Style& style) {
    size_t key = style.declarations().size() * 2 + (style.has_border() ? 1 : 0);
    for (const auto& declaration : style.declarations()) {
        key = (key ^ reinterpret_cast<uintptr_t>(declaration.get())) * 0x100000001b3ULL;
    }
    return key;
}

bool same_declarations(const H5Style& a, const H5Style& b) {
    return a.has_border() == b.has_border() &&
           std::ranges::equal(a.declarations(), b.declarations(),
                              [](const auto& x, const auto& y) { return x.get() == y.get(); });
}

}  // namespace

SharedDeclarations::~SharedDeclarations() {
    if (store_) let_go(recent_declarations());
}

// If each declaration of `other` is already here as the same object, combining would change
// nothing, and a shared store need not be copied.
bool SharedDeclarations::holds_all(const H5Style& other) const {
    const H5Style& own = get();
    if (other.has_border_ && !own.has_border_) return false;
    return std::ranges::all_of(other.declarations_, [&own](const ObjectPtr<H5PropertyValue>& declaration) {
        return own.find(declaration->property()) == declaration.get();
    });
}

// Afterwards this object is the only holder of store_ and may write to it. A spare must come in
// empty and without a border, because neither is reset here when there is no old store.
void SharedDeclarations::make_own() {
    RecentDeclarations& recent = recent_declarations();
    ObjectPtr<H5Style> own = recent.spare ? std::move(recent.spare) : make_object<H5Style>();
    if (store_) {
        own->declarations_ = store_->declarations_;
        own->maybe_present_ = store_->maybe_present_;
        own->has_border_ = store_->has_border_;
    }
    store_ = std::move(own);
}

// store_ must not be null on entry and is null on return. A store with no other holder is emptied
// and kept as the spare if that place is free; otherwise just the reference is dropped.
void SharedDeclarations::let_go(RecentDeclarations& recent) {
    if (store_->ref_count() == 1 && !recent.spare) {
        store_->clear();
        store_->has_border_ = false;
        recent.spare = std::move(store_);
    }
    store_.reset();
}

// Empties the declarations but keeps the border flag, whichever way is taken.
void SharedDeclarations::clear() {
    if (!store_) return;
    if (store_->ref_count() == 1) {
        store_->clear();
        return;
    }
    // Another element holds this store: the spare takes its place.
    const bool border = store_->has_border_;
    RecentDeclarations& recent = recent_declarations();
    recent.previous = std::move(store_);
    store_ = recent.spare ? std::move(recent.spare) : make_object<H5Style>();
    store_->has_border_ = border;
}

void SharedDeclarations::combine(const H5Style& other) {
    if (!store_) {
        if (other.empty() && !other.has_border_) return;
        make_own();
    } else if (store_->ref_count() != 1) {
        if (holds_all(other)) return;
        make_own();
    }
    store_->combine(other);
}

void SharedDeclarations::take_over(const SharedDeclarations& other) {
    if (store_ == other.store_) return;
    // The border flag outlasts a change of store, so this object cannot adopt one that lacks it.
    // It takes the declarations into a store of its own instead: clear() keeps the flag and leaves
    // a store that combine() can write to.
    if (has_border() && !other.has_border()) {
        clear();
        combine(other.get());
        return;
    }
    if (store_) let_go(recent_declarations());
    store_ = other.store_;
}

void SharedDeclarations::share() {
    if (!store_) return;
    RecentDeclarations& recent = recent_declarations();
    if (store_->empty() && !store_->has_border_) return let_go(recent);
    if (recent.previous && store_->ref_count() == 1 && same_declarations(*recent.previous, *store_)) {
        ObjectPtr<H5Style> found = std::move(recent.previous);
        let_go(recent);
        store_ = std::move(found);
        return;
    }
    const size_t key = declarations_key(*store_);
    for (size_t slot = 0; slot < RecentDeclarations::kSlots; ++slot) {
        const ObjectPtr<H5Style>& candidate = recent.stores[slot];
        if (recent.keys[slot] != key || !candidate) continue;
        if (candidate.get() == store_.get()) return;
        if (same_declarations(*candidate, *store_)) {
            ObjectPtr<H5Style> found = candidate;
            let_go(recent);
            store_ = std::move(found);
            return;
        }
    }
    // A store that other elements hold already, though not a recent one, stays as it is.
    if (store_->ref_count() != 1) return;
    // The oldest entry makes room; `next` runs from 0 to 31 and wraps. From here on the store has
    // two holders, so combine() copies it before adding anything new.
    recent.stores[recent.next] = store_;
    recent.keys[recent.next] = key;
    recent.next = (recent.next + 1) % RecentDeclarations::kSlots;
}

}  // namespace orvane
