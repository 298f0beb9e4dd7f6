/*
 * Turns an image source into an address, sized by the element's computed styles, and has the
 * element's container load it; an empty address or a missing container gives null instead.
 */
#include "core/html/style/background_image.h"

#include "core/helper/image/ImageHandler.h"
#include "core/html/css/H5CssImageSource.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5ElementTag.h"

namespace orvane {

ObjectPtr<ImageHandler> load_background_image(H5ElementTag& element, const H5CssImageSource& source) {
    const H5CSSStyles& styles = element.get_styles();
    const std::string address = source.address({styles.width.value, styles.height.value});
    H5DocumentContainer* container = element.get_container();
    if (address.empty() || !container) return nullptr;
    return container->load_image(address, /*notify=*/true, &element);
}

}  // namespace orvane
