// The text of a text area, as paragraphs. An edit makes new paragraphs for those it touches and leaves the
// others as they are, lines and all.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>

#include "core/html/forms/Block.h"

namespace orvane {

// The offset counts logical code points, from 0 to the paragraph's length.
struct TextPosition {
    size_t paragraph = 0;
    size_t offset = 0;

    friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

class BlockList {
public:
    // Starts with one empty paragraph, and never has fewer. `host_order` is as for ShapedText.
    explicit BlockList(bool host_order);

    const Block& operator[](size_t paragraph) const { return blocks_[paragraph]; }
    size_t size() const { return blocks_.size(); }
    auto begin() const { return blocks_.begin(); }
    auto end() const { return blocks_.end(); }

    // ---- Text ----

    bool is_empty() const { return size() == 1 && blocks_.front().text().empty(); }
    // With every line break as it was given. Good until the next edit.
    std::string_view value();
    // With "\n" for every line break.
    std::string text_between(TextPosition first, TextPosition last) const;

    void assign(std::u32string_view text);
    // Gives the position behind the new text.
    TextPosition replace(TextPosition first, TextPosition last, std::u32string_view text);

    // ---- Positions ----

    TextPosition end_of(size_t paragraph) const { return {paragraph, blocks_[paragraph].text().size()}; }
    TextPosition end_position() const { return end_of(size() - 1); }
    // One code point or line break away; at an end of the text, the position itself.
    TextPosition before(TextPosition position) const;
    TextPosition after(TextPosition position) const;

    // An index counts the code points of the value, so "\r\n" is two.
    uint32_t position_to_index(TextPosition position) const;
    // An index outside the text, or inside a line break, gives the nearest position before it, or the first.
    TextPosition index_to_position(int32_t index) const;

    // ---- Lines. A row is a line's number in the whole text. All but `layout` need it to have run. ----

    void layout(const TextRuler& ruler, float width, bool remeasure = false);
    size_t rows_before(size_t paragraph) const;
    size_t row_count() const { return rows_before(size()); }
    // In the neighbouring row, at the same column; in the outermost row, the position itself.
    TextPosition above(TextPosition position) const;
    TextPosition below(TextPosition position) const;

private:
    struct Piece {
        std::u32string_view text;
        std::string_view terminator;
    };

    static std::vector<Piece> split_paragraphs(std::u32string_view text, std::string_view final_terminator);
    void splice(size_t first, size_t count, std::span<const Piece> pieces);

    const bool host_order_;
    std::vector<Block> blocks_;
    std::optional<std::string> value_;  // joined on demand
};

}  // namespace orvane
