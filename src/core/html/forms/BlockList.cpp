#include "core/html/forms/BlockList.h"

#include <algorithm>

#include "platform/utf.h"

namespace orvane {

BlockList::BlockList(bool host_order) : host_order_(host_order) {
    blocks_.emplace_back(ShapedText(), "");
}

// ---- Text ----

std::string_view BlockList::value() {
    if (!value_) {
        value_.emplace();
        for (const Block& block : blocks_)
            value_->append(utf32_to_utf8(block.text().logical())).append(block.terminator());
    }
    return *value_;
}

std::string BlockList::text_between(TextPosition first, TextPosition last) const {
    std::string text;
    for (; first.paragraph < last.paragraph; first = {first.paragraph + 1, 0}) {
        text += utf32_to_utf8(blocks_[first.paragraph].text().logical().substr(first.offset)) + '\n';
    }
    return text + utf32_to_utf8(blocks_[last.paragraph].text().logical().substr(first.offset,
                                                                                last.offset - first.offset));
}

std::vector<BlockList::Piece> BlockList::split_paragraphs(std::u32string_view text,
                                                          std::string_view final_terminator) {
    std::vector<Piece> pieces;
    for (size_t end; (end = text.find_first_of(U"\r\n")) != text.npos;) {
        const std::string_view terminator = text[end] == '\n'                ? "\n"
                                            : text.substr(end, 2) == U"\r\n" ? "\r\n"
                                                                             : "\r";
        pieces.push_back({text.substr(0, end), terminator});
        text.remove_prefix(end + terminator.size());
    }
    pieces.push_back({text, final_terminator});
    return pieces;
}

void BlockList::assign(std::u32string_view text) {
    splice(0, size(), split_paragraphs(text, ""));
}

TextPosition BlockList::replace(TextPosition first, TextPosition last, std::u32string_view text) {
    const Block& last_block = blocks_[last.paragraph];
    const std::u32string_view tail = last_block.text().logical().substr(last.offset);
    std::u32string joined(blocks_[first.paragraph].text().logical().substr(0, first.offset));
    joined.append(text).append(tail);

    const std::vector<Piece> pieces = split_paragraphs(joined, last_block.terminator());
    const TextPosition behind{first.paragraph + pieces.size() - 1, pieces.back().text.size() - tail.size()};
    splice(first.paragraph, last.paragraph - first.paragraph + 1, pieces);
    return behind;
}

// Some hosts and pages hand over the whole value for every key, so what is the same at either end is kept.
void BlockList::splice(size_t first, size_t count, std::span<const Piece> pieces) {
    const auto is_kept = [&](size_t paragraph, const Piece& piece) {
        const Block& block = blocks_[paragraph];
        return block.text().logical() == piece.text && block.terminator() == piece.terminator;
    };
    for (; count > 0 && !pieces.empty() && is_kept(first, pieces.front()); ++first, --count)
        pieces = pieces.subspan(1);
    for (; count > 0 && !pieces.empty() && is_kept(first + count - 1, pieces.back()); --count) {
        pieces = pieces.first(pieces.size() - 1);
    }

    std::vector<Block> fresh;
    for (const Piece& piece : pieces)
        fresh.emplace_back(ShapedText(std::u32string(piece.text), host_order_), piece.terminator);
    const auto place = blocks_.begin() + static_cast<ptrdiff_t>(first);
    if (fresh.size() == count) {
        std::ranges::move(fresh, place);
    } else {
        blocks_.insert(blocks_.erase(place, place + static_cast<ptrdiff_t>(count)),
                       std::move_iterator(fresh.begin()), std::move_iterator(fresh.end()));
    }
    value_.reset();
}

// ---- Positions ----

TextPosition BlockList::before(TextPosition position) const {
    if (position.offset > 0) return {position.paragraph, position.offset - 1};
    return position.paragraph > 0 ? end_of(position.paragraph - 1) : position;
}

TextPosition BlockList::after(TextPosition position) const {
    if (position < end_of(position.paragraph)) return {position.paragraph, position.offset + 1};
    return position.paragraph + 1 < size() ? TextPosition{position.paragraph + 1, 0} : position;
}

uint32_t BlockList::position_to_index(TextPosition position) const {
    size_t index = position.offset;
    for (size_t i = 0; i < position.paragraph; ++i)
        index += blocks_[i].text().size() + blocks_[i].terminator().size();
    return static_cast<uint32_t>(index);
}

TextPosition BlockList::index_to_position(int32_t index) const {
    auto rest = static_cast<size_t>(std::max(index, 0));
    for (size_t i = 0; i < size(); ++i) {
        const size_t length = blocks_[i].text().size();
        const size_t with_terminator = length + blocks_[i].terminator().size();
        if (rest < with_terminator) return {i, std::min(rest, length)};
        rest -= with_terminator;
    }
    return end_position();
}

// ---- Lines ----

void BlockList::layout(const TextRuler& ruler, float width, bool remeasure) {
    for (Block& block : blocks_) block.layout(ruler, width, remeasure);
}

size_t BlockList::rows_before(size_t paragraph) const {
    size_t rows = 0;
    for (size_t i = 0; i < paragraph; ++i) rows += blocks_[i].lines().size();
    return rows;
}

TextPosition BlockList::above(TextPosition position) const {
    const Block& block = blocks_[position.paragraph];
    const auto [line, column] = block.locate(position.offset);
    // Under a line with fewer characters than the column, this stays in its own row.
    if (line > 0) return {position.paragraph, block.offset_at({line - 1, column})};
    if (position.paragraph == 0) return position;
    const Block& upper = blocks_[position.paragraph - 1];
    return {position.paragraph - 1, upper.offset_at({upper.lines().size() - 1, column})};
}

TextPosition BlockList::below(TextPosition position) const {
    const Block& block = blocks_[position.paragraph];
    const auto [line, column] = block.locate(position.offset);
    if (line + 1 < block.lines().size()) return {position.paragraph, block.offset_at({line + 1, column})};
    if (position.paragraph + 1 == size()) return position;
    return {position.paragraph + 1, blocks_[position.paragraph + 1].offset_at({0, column})};
}

}  // namespace orvane
