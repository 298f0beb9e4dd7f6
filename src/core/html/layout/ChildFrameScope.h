// Brackets the drawing of an element's content, so that the host sees it as one group or inside one clip.
#pragma once

#include <optional>

#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/PaintContext.h"

namespace orvane {

// The clip that applies to `element`'s content.
inline ClipBox clip_box_of(H5Element& element) {
    return {element.get_clip_matrix(), element.get_clip_rect()};
}

class ChildFrameScope {
public:
    ChildFrameScope(const PaintContext& context, H5ElementTag& element)
        : context_(context), clips_(element.is_clipping()) {
        if (clips_) {
            context.container.push_clip_box(context.target, element.object_id(), clip_box_of(element));
        } else {
            context.container.push_group(context.target, element.object_id(), element.getGlobalMatrix(),
                                         element.get_layout_box().size());
        }
    }

    ~ChildFrameScope() {
        clips_ ? context_.container.pop_clip(context_.target) : context_.container.pop_group(context_.target);
    }

    ChildFrameScope(const ChildFrameScope&) = delete;
    ChildFrameScope& operator=(const ChildFrameScope&) = delete;

private:
    const PaintContext& context_;
    const bool clips_;
};

// The same for content that needs no group.
class ContentClipScope {
public:
    ContentClipScope(const PaintContext& context, H5ElementTag& element) {
        if (element.is_clipping()) clip_.emplace(context, element);
    }

private:
    std::optional<ChildFrameScope> clip_;
};

}  // namespace orvane
