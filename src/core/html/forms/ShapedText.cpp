#include "core/html/forms/ShapedText.h"

#include "core/html/text/shaping/complex_text.h"

namespace orvane {

ShapedText::ShapedText(std::u32string logical, bool host_order) : logical_(std::move(logical)) {
    has_arabic_ = prepare_complex_text(logical_, display_, {.host_order = host_order});
}

ShapedText ShapedText::masked(std::u32string logical) {
    ShapedText text;
    text.display_.assign(logical.size(), U'*');
    text.logical_ = std::move(logical);
    return text;
}

}  // namespace orvane
