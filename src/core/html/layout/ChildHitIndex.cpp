// The cells of the index: a grid laid over the children's bounds with about one cell for each child.
#include "core/html/layout/ChildHitIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {
namespace {

// A child that covers more cells than this is asked at every point: it would take more room than it saves.
constexpr uint32_t kMostCellsOfAChild = 16;

Rect union_of(const Rect& a, const Rect& b) {
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// The cell of a coordinate, counted from the grid's edge; the cells at the edges take what lies beyond.
uint32_t cell_of(float offset, float cells_per_unit, uint32_t cells) {
    const float cell = offset * cells_per_unit;
    if (!(cell >= 0)) return 0;
    if (cell >= static_cast<float>(cells)) return cells - 1;
    return static_cast<uint32_t>(cell);
}

}  // namespace

void ChildHitIndex::clear() {
    boxes_.clear();
    anywhere_.clear();
    columns_ = rows_ = 0;
    valid_ = false;
}

void ChildHitIndex::add_within(uint32_t child, const Rect& bounds) {
    boxes_.push_back({bounds, child});
}

void ChildHitIndex::add_anywhere(uint32_t child) {
    anywhere_.push_back(child);
}

uint32_t ChildHitIndex::column_at(float x) const {
    return cell_of(x - origin_.x, columns_per_unit_, columns_);
}

uint32_t ChildHitIndex::row_at(float y) const {
    return cell_of(y - origin_.y, rows_per_unit_, rows_);
}

std::span<const uint32_t> ChildHitIndex::cell_at(Point point) const {
    if (columns_ == 0) return {};
    const uint32_t cell = row_at(point.y) * columns_ + column_at(point.x);
    const uint32_t start = cell == 0 ? 0 : cell_ends_[cell - 1];
    return std::span(cells_).subspan(start, cell_ends_[cell] - start);
}

void ChildHitIndex::finish() {
    valid_ = true;
    if (boxes_.empty()) return;

    Rect extent = boxes_.front().bounds;
    for (const Box& box : boxes_) extent = union_of(extent, box.bounds);
    // About as many cells as children, about as wide as they are high.
    const double count = static_cast<double>(boxes_.size());
    double columns = 1;
    if (extent.width > 0) {
        columns = extent.height > 0 ? std::round(std::sqrt(count * extent.width / extent.height)) : count;
    }
    columns = std::clamp(columns, 1.0, count);
    const double rows = extent.height > 0 ? std::clamp(std::round(count / columns), 1.0, count) : 1.0;
    origin_ = extent.origin();
    columns_ = static_cast<uint32_t>(columns);
    rows_ = static_cast<uint32_t>(rows);
    columns_per_unit_ = extent.width > 0 ? static_cast<float>(columns / extent.width) : 0;
    rows_per_unit_ = extent.height > 0 ? static_cast<float>(rows / extent.height) : 0;

    // Each box goes into every cell that it touches; the cells' bounds follow from the same rounding as the
    // points', so that a point in a box always finds the box in its cell.
    const auto for_each_cell = [&](const Box& box, auto visit) {
        const uint32_t first_column = column_at(box.bounds.x);
        const uint32_t last_column = column_at(box.bounds.right());
        const uint32_t first_row = row_at(box.bounds.y);
        const uint32_t last_row = row_at(box.bounds.bottom());
        const uint64_t covered = uint64_t{last_column - first_column + 1} * (last_row - first_row + 1);
        if (covered > kMostCellsOfAChild) return false;
        for (uint32_t row = first_row; row <= last_row; ++row) {
            for (uint32_t column = first_column; column <= last_column; ++column)
                visit(row * columns_ + column);
        }
        return true;
    };
    cell_ends_.assign(size_t{columns_} * rows_, 0);
    const size_t anywhere_before = anywhere_.size();
    for (const Box& box : boxes_) {
        if (!for_each_cell(box, [&](uint32_t cell) { ++cell_ends_[cell]; })) anywhere_.push_back(box.child);
    }
    uint32_t start = 0;
    for (uint32_t& end : cell_ends_) start += std::exchange(end, start);
    cells_.resize(start);
    // Each cell's count has become its start, and filling it in order leaves its end there.
    for (uint32_t index = 0; index < boxes_.size(); ++index) {
        for_each_cell(boxes_[index], [&](uint32_t cell) { cells_[cell_ends_[cell]++] = index; });
    }
    if (anywhere_.size() > anywhere_before) std::ranges::sort(anywhere_);
}

}  // namespace orvane
