// Style sheets, fonts and units.
#include <algorithm>

#include "common/public/number_util.h"
#include "core/helper/tasks/MainThreadQueue.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/document/FontCache.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/SheetQueue.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/window/H5Window.h"
#include "core/html/window/IKMDraw.h"

namespace orvane {
namespace {

// A host that serves its files answers within a frame or two. A sheet later than this is shown late, rather
// than the page not at all.
constexpr int kMostHeldPaints = 60;

// CSS defines an inch as 72 points.
constexpr float kPointsPerInch = 72;
constexpr double kInchesPerCentimetre = 0.3937;

int centimetres_to_points(float centimetres) {
    // Fractions of a point are cut off: 10 cm is 283.464 points and gives 283.
    return truncate_to_int(centimetres * kInchesPerCentimetre * kPointsPerInch);
}

// A negative value is only truncated.
int round_half_up(float value) {
    // 2.5 becomes 3 and 2.4 becomes 2, while -2.7 becomes -2.
    return truncate_to_int(value > 0 ? value + 0.5 : value);
}

int percent_of_viewport(int extent, float percent) {
    return truncate_to_int(extent * double{percent} / 100);
}

}  // namespace

void H5Document::add_sheet_order(uint32_t serial, bool holds_paint) {
    // Each sheet takes its place in the order, but once painting has been released no later sheet
    // can hold it back again.
    sheet_queue_->reserve(serial, holds_paint && !paint_released_);
}

bool H5Document::holds_paint() {
    if (paint_released_) return false;
    if (sheet_queue_->holds_paint() && held_paints_ < kMostHeldPaints) {
        // Asking changes the count, so this is to be called once for each paint that might be
        // held.
        ++held_paints_;
        return true;
    }
    // The release is final, whether the sheets arrived or the limit was reached.
    paint_released_ = true;
    return false;
}

void H5Document::register_sheet(uint32_t serial, SheetRecord sheet) {
    sheet_queue_->deliver(serial, std::move(sheet));
    bool applied = false;
    // One delivery can make no sheet or several ready, so the loop takes what the queue gives. The
    // tree is restyled once afterwards, not once for each sheet.
    while (const std::optional<SheetRecord> next = sheet_queue_->take_next()) {
        const ObjectPtr<H5MediaQueryList> media =
            next->media.empty() ? nullptr : H5MediaQueryList::create_from_string(next->media, this);
        style_sheet_->parse_stylesheet(next->text, next->source, this, media);
        applied = true;
    }
    if (applied) restyle();
}

void H5Document::restyle() {
    // Sorting and the media queries come first, because apply_rules matches the tree against their
    // results.
    style_sheet_->sort_selectors();
    evaluate_media_query_lists();
    if (root_ && window_) window_->on_styles_applied.emit();
    apply_rules();
}

bool H5Document::evaluate_media_query_lists() {
    bool changed = false;
    for (const ObjectPtr<H5MediaQueryList>& list : media_lists_)
        changed |= list->apply_media_features(media_features_);
    return changed;
}

void H5Document::apply_rules() {
    // While load builds the tree, sheets are only collected; load applies them all once the
    // attributes are parsed.
    if (!root_ || building_tree_) return;
    root_->apply_stylesheet(*style_sheet_);
    root_->parse_layout_styles(false);
}

void H5Document::add_media_query_list(const ObjectPtr<H5MediaQueryList>& list) {
    if (list) media_lists_.insert(list);
}

const FontRecord& H5Document::get_font(std::string_view family, uint32_t size, std::string_view weight,
                                       std::string_view style, std::string_view decoration) {
    return fonts_->get(family, size, weight, style, decoration);
}

void H5Document::add_font_face(std::string_view family, std::string_view url, std::string_view weight,
                               std::string_view style) {
    // A url is asked for once per document, so a further call with the same url ends here,
    // whatever its family or weight.
    if (!requested_font_urls_.emplace(url).second || !window_ || !window_->get_draw()) return;
    window_->get_draw()->load_web_font({url, family, weight, style}, [weak = WeakPtr<H5Document>(this)] {
        // The document may be gone when the font arrives, hence the weak pointer, which is locked
        // only on the main thread.
        MainThreadQueue::addTask([weak] {
            if (const ObjectPtr<H5Document> document = weak.lock()) document->on_web_font_loaded();
        });
    });
}

void H5Document::on_web_font_loaded() {
    // Must come before the root parses its font, or the old record would be found again.
    fonts_->forget();
    // Elements that declare no font copy their parent's, so the root must not keep an old one.
    if (root_) root_->parse_font();
    measure_text_again();
}

void H5Document::measure_text_again() {
    if (H5ElementTag* body = get_body()) body->parse_layout_styles(true);
}

// Rewrites the length it is given. Physical units, em and rem become px in place, so they are
// converted once: 1.5em at a font size of 16 becomes 24px. Percentages and viewport units keep
// their unit, because what they refer to can change.
int H5Document::to_pixels(H5CssLength& length, int font_size, int base) const {
    if (length.is_keyword) return 0;
    const float value = length.value;
    const int width = media_features_.width;
    const int height = media_features_.height;
    const auto settle = [&length](int pixels) {
        length = H5CssLength::px(static_cast<float>(pixels));
        return pixels;
    };
    const auto settle_points = [&](int points) { return settle(container_.points_to_pixels(points)); };

    switch (length.unit) {
        // Rounding to float before the cut repairs tiny errors: 0.7 percent of 1000 comes out just
        // below 7 as a double, but as 7 here.
        case CssUnit::Percent: return truncate_to_int(static_cast<float>(base * double{value} / 100));
        case CssUnit::In: return settle_points(truncate_to_int(value * kPointsPerInch));
        case CssUnit::Cm: return settle_points(centimetres_to_points(value));
        // Cut twice: 10 mm is taken as 10 cm, which gives 283 points, and the division by 10
        // leaves 28.
        case CssUnit::Mm: return settle_points(centimetres_to_points(value) / 10);
        case CssUnit::Pt: return settle_points(truncate_to_int(value));
        case CssUnit::Em: return settle(round_half_up(static_cast<float>(font_size) * value));
        case CssUnit::Rem:
            return settle(round_half_up(static_cast<float>(root_ ? root_->get_font_size() : 0) * value));
        case CssUnit::Vw: return percent_of_viewport(width, value);
        case CssUnit::Vh: return percent_of_viewport(height, value);
        case CssUnit::Vmin: return percent_of_viewport(std::min(width, height), value);
        case CssUnit::Vmax: return percent_of_viewport(std::max(width, height), value);
        default: return truncate_to_int(value);
    }
}

int H5Document::to_pixels(std::string_view text, int font_size, bool* is_percent) const {
    H5CssLength length = H5CssLength::fromString(text);
    // Only ever set to true, so the caller has to start it at false.
    if (is_percent && length.is_percent()) *is_percent = true;
    return to_pixels(length, font_size);
}

void H5Document::convert_media_length(H5CssLength& length) {
    // Called for its change to the length; em counts against the default font size, as a media
    // query has no element.
    to_pixels(length, container_.get_default_font_size());
}

}  // namespace orvane
