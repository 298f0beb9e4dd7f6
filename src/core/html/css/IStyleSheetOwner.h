// What the style-sheet and media-query parsers need of the document they parse for.
#pragma once

#include <string_view>

#include "common/public/km_object.h"

namespace orvane {

class H5MediaQueryList;
struct H5CssLength;

class IStyleSheetOwner {
public:
    virtual void add_font_face(std::string_view family, std::string_view url, std::string_view weight,
                               std::string_view style) = 0;

    // Called for every rule under the list; the owner records each list once and evaluates it later.
    virtual void add_media_query_list(const ObjectPtr<H5MediaQueryList>& list) = 0;

    // Rewrites a length in in, cm, mm, pt, em or rem as px, at the default font size. Other units stay.
    virtual void convert_media_length(H5CssLength& length) = 0;

protected:
    ~IStyleSheetOwner() = default;
};

}  // namespace orvane
