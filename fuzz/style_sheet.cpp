// Style sheets, inline styles and the typed readings of their values.
#include "core/html/css/H5CssKeyframes.h"
#include "core/html/css/H5CssTransform.h"
#include "core/html/css/H5MediaQuery.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/css/IStyleSheetOwner.h"

namespace orvane {
namespace {

// Stands in for the page that owns a sheet: font faces are dropped, while media lists and lengths
// get fixed answers, so a result depends on the input alone.
struct SheetOwner final : IStyleSheetOwner {
    void add_font_face(std::string_view, std::string_view, std::string_view, std::string_view) override {}
    void add_media_query_list(const ObjectPtr<H5MediaQueryList>& list) override {
        list->apply_media_features(kScreen);
    }
    void convert_media_length(H5CssLength& length) override {
        // With a fixed font size of 16 pixels, 2em becomes 32px; a length in another unit is left
        // as it came.
        if (length.unit == CssUnit::Em) length = H5CssLength::px(length.value * 16);
    }

    // Shared by the owner's callback and the media query case below, so both evaluate against the
    // same screen.
    static constexpr H5MediaFeatures kScreen{MediaType::Screen, 1920, 1080, 1024, 768, 32, 0, 0, 5};
};

constexpr std::string_view kKeywords = "auto;none;inherit;block;inline;flex";

// Every way in which the engine reads a declaration.
void read_values(const H5Style& style) {
    // Each value is read as every type, whatever its property, so the parsers also meet text meant
    // for another one.
    for (const auto& declaration : style.declarations()) {
        const ObjectPtr<H5PropertyValue> copies[] = {
            make_object<H5PropertyValue>(declaration->property(), declaration->value(), false),
            make_object<H5PropertyValue>(declaration->property(), declaration->value(), false),
            make_object<H5PropertyValue>(declaration->property(), declaration->value(), false),
            make_object<H5PropertyValue>(declaration->property(), declaration->value(), false),
        };
        copies[0]->as_length(kKeywords);
        copies[1]->as_color();
        // Runs on the object that as_color has just read, unlike the other typed readings, which
        // each start from a fresh copy.
        copies[1]->as_number_or_percent();
        copies[2]->as<H5CssTransformList>();
        copies[3]->as_keyword(kKeywords, -1);
        H5CssTransform::parse({100, 50}, declaration->value());
        H5CssLinearGradient gradient;
        H5StyleSheet::parse_linear_gradient(declaration->value(), gradient);
        H5StyleSheet::parse_css_url(declaration->value());
        H5Style::parse_font(declaration->value());
    }
}

}  // namespace
}  // namespace orvane

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    // A leading byte 1 marks an inline style, 2 a media query list; anything else is a whole sheet.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Declared outside the switch so that it outlives the sheet or list that is given its address.
    SheetOwner owner;
    // Empty input takes case 0 before text[0] is read, so substr(1) below always has a byte to
    // skip. A sheet starting with '@' (64) also lands there and keeps that byte.
    switch (text.empty() || text[0] > 2 ? 0 : text[0]) {
        case 0: {
            H5StyleSheet sheet;
            sheet.parse_stylesheet(text, "http://127.0.0.1/css/page.css", &owner);
            sheet.sort_selectors();
            for (const auto& [name, keyframes] : sheet.keyframes()) keyframes.merge_range(0, 1);
            break;
        }
        case 1: {
            H5Style style;
            style.parse(text.substr(1), "http://127.0.0.1/css/");
            read_values(style);
            H5Style again;
            // The style's own text must be parseable too; the two styles are not compared, so only
            // a crash or a sanitizer report shows a problem.
            again.parse(style.to_text());
            break;
        }
        default:
            if (const auto list = H5MediaQueryList::create_from_string(text.substr(1), &owner)) {
                list->apply_media_features(SheetOwner::kScreen);
            }
            break;
    }
    return 0;
}
