// A tag element's side of scrolling: keeping its scroll container, and the scroll properties of script.
#include <algorithm>

#include "common/public/number_util.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/scroll/H5Scroll.h"

namespace orvane {

// An existing container is kept while overflow stays Scroll, so its offsets outlast a restyle. Any
// other overflow lets go of it, and a later return to Scroll starts with a new one.
void H5ElementTag::update_scroll_container() {
    if (get_styles().overflow != Overflow::Scroll) {
        scroll_ = nullptr;
    } else if (!scroll_) {
        scroll_ = make_object<H5Scroll>(*this);
    }
}

// One axis with room is enough. A range turns negative when the content is smaller than the view,
// as 300 in 400 gives -100, and that does not count.
bool H5ElementTag::can_scroll() const {
    const Size range = scroll_ ? scroll_->get_scroll_range() : Size();
    return range.width > 0 || range.height > 0;
}

void H5ElementTag::update_scroll_range() {
    if (!scroll_) return;
    const Size content = get_scroll_range();
    scroll_->set_scroll_width(content.width);
    scroll_->set_scroll_height(content.height);
    scroll_->set_view_size(get_layout_box().size());
}

void H5ElementTag::apply_scroll_offset(const H5Element& child, Rect& box) const {
    // Once the content fits the offsets stay, but move nothing.
    if (child.is_fixed_position() || !(can_scroll() || scroll_->has_offset_without_content())) return;
    // A positive offset moves the child back: a box at y 100 with a scroll top of 30 lands at 70.
    box.x -= scroll_->get_scroll_left();
    box.y -= scroll_->get_scroll_top();
}

int H5ElementTag::get_scroll_left() const {
    return scroll_ ? truncate_to_int(scroll_->get_scroll_left()) : 0;
}

int H5ElementTag::get_scroll_top() const {
    return scroll_ ? truncate_to_int(scroll_->get_scroll_top()) : 0;
}

// Without a container the offset is dropped, not kept for later.
void H5ElementTag::set_scroll_left(int offset) {
    if (scroll_) scroll_->set_scroll_left(static_cast<float>(offset));
}

void H5ElementTag::set_scroll_top(int offset) {
    if (scroll_) scroll_->set_scroll_top(static_cast<float>(offset));
}

int H5ElementTag::get_scroll_width() const {
    return scroll_ ? truncate_to_int(scroll_->get_scroll_width()) : 0;
}

int H5ElementTag::get_scroll_height() {
    if (H5Document* document = scroll_ ? get_document() : nullptr) document->update_body(0, true);
    // The update may have ended the scrolling.
    return scroll_ ? truncate_to_int(std::max(scroll_->get_scroll_height(), get_layout_box().height)) : 0;
}

}  // namespace orvane
