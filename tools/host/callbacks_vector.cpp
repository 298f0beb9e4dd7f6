// Canvas drawing: render targets kept as textures, a frame's calls drawn by VectorRaster, glyphs from the
// host's fonts through an atlas of their coverage, and PNG data URLs of a target.
#include <cmath>
#include <map>
#include <string>

#include "Host.h"
#include "VectorRaster.h"

namespace host {
namespace {

// The coverage of the glyphs of one frame, packed in rows; emptied after each flush.
class GlyphAtlas {
public:
    static constexpr int kSide = 1024;

    GlyphAtlas() : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide)) {}

    cairo_surface_t* surface() const { return surface_.get(); }

    // The place of a width by height box; false when the atlas is full.
    bool place(int width, int height, int& x, int& y) {
        if (width > kSide || height > kSide) return false;
        if (row_x_ + width > kSide) {
            row_y_ += row_height_ + 1;
            row_x_ = row_height_ = 0;
        }
        if (row_y_ + height > kSide) return false;
        x = row_x_, y = row_y_;
        row_x_ += width + 1;
        row_height_ = std::max(row_height_, height);
        return true;
    }

    float coverage(float u, float v) const {
        const int x = std::clamp(int(u * kSide), 0, kSide - 1), y = std::clamp(int(v * kSide), 0, kSide - 1);
        cairo_surface_flush(surface());
        const int stride = cairo_image_surface_get_stride(surface());
        return cairo_image_surface_get_data(surface())[size_t(y) * stride + x] / 255.0f;
    }

    void clear() {
        const Context cr(cairo_create(surface()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        row_x_ = row_y_ = row_height_ = 0;
    }

private:
    Surface surface_;
    int row_x_ = 0, row_y_ = 0, row_height_ = 0;
};

struct VectorState {
    GlyphAtlas atlas;
    uint32_t bound_target = 0;
    int32_t next_atlas_texture = 0x7F000000;
    std::map<const char*, std::string> data_urls;  // By the address handed out.
};

VectorState& state() {
    static VectorState vector_state;
    return vector_state;
}

void flush(OvVectorBackend* backend) {
    VectorState& vector = state();
    if (Texture* target = Host::current().resources.find_texture(std::exchange(vector.bound_target, 0))) {
        VectorRaster raster(
            *target,
            [](int32_t id) -> const Texture* {
                return Host::current().resources.find_texture(static_cast<uint32_t>(id));
            },
            [&](float u, float v) { return vector.atlas.coverage(u, v); });
        raster.draw(*backend);
    }
    vector.atlas.clear();
}

int32_t create_texture(OvVectorBackend* backend, int32_t type, int32_t width, int32_t height, int32_t flags,
                       const uint8_t*) {
    // The vector library's own font atlas goes unused: glyphs come from text_geometry.
    if (backend) return state().next_atlas_texture++;
    // Larger targets than a graphics card would make are refused, and stay blank.
    constexpr int32_t kLargestSide = 8192;
    if (type != OV_VECTOR_RENDER_TARGET || width <= 0 || height <= 0 || width > kLargestSide ||
        height > kLargestSide || flags <= 0) {
        return 0;
    }
    // The engine's number for the target is unique among texture ids, and so serves as the id.
    Host::current().resources.textures.insert_or_assign(
        static_cast<uint32_t>(flags), Texture(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                              OV_TEXTURE_RGBA8, OV_TEXTURE_PREMULTIPLIED));
    return flags;
}

int32_t update_texture(OvVectorBackend* backend, int32_t id, int32_t, int32_t, int32_t, int32_t,
                       const uint8_t*) {
    if (!backend) state().bound_target = static_cast<uint32_t>(id);
    return 0;
}

int32_t delete_texture(OvVectorBackend* backend, int32_t id) {
    if (!backend) Host::current().resources.textures.erase(static_cast<uint32_t>(id));
    return 0;
}

int32_t texture_size(OvVectorBackend*, int32_t id, int32_t* width, int32_t* height) {
    const Texture* texture = Host::current().resources.find_texture(static_cast<uint32_t>(id));
    *width = texture ? texture->width() : 0;
    *height = texture ? texture->height() : 0;
    return 0;
}

// One quad over the text's box, whose coverage is drawn into the atlas.
int32_t text_geometry(const char* text, uint64_t length, const OvVectorTextParams* params,
                      OvVectorVertex* vertices) {
    const auto& fonts = Host::current().resources.fonts;
    const auto found = fonts.find(params->font);
    if (found == fonts.end()) return 0;
    Font& font = *found->second;
    GlyphAtlas& atlas = state().atlas;
    const std::string_view line(text, length);
    const OvMatrix& t = params->transform;
    const cairo_matrix_t placed{t.a, t.b, t.c, t.d, t.e, t.f};
    if (!is_invertible(placed)) return 0;
    // The text's origin is on its baseline.
    const OvPoint origin{params->x, params->y - font.metrics().baseline};
    const float spacing = params->letter_spacing * params->inverse_scale;

    const Context cr(cairo_create(atlas.surface()));
    cairo_set_matrix(cr.get(), &placed);
    font.add_outline(cr.get(), line, origin, spacing);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr.get(), &x0, &y0, &x1, &y1);
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (double x : {x0, x1}) {
        for (double y : {y0, y1}) {
            double dx = x, dy = y;
            cairo_user_to_device(cr.get(), &dx, &dy);
            left = std::min(left, dx), top = std::min(top, dy);
            right = std::max(right, dx), bottom = std::max(bottom, dy);
        }
    }
    if (!(right > left && bottom > top) || right - left > GlyphAtlas::kSide) return 0;
    left = std::floor(left) - 1, top = std::floor(top) - 1, right = std::ceil(right) + 1,
    bottom = std::ceil(bottom) + 1;
    int slot_x, slot_y;
    if (!atlas.place(int(right - left), int(bottom - top), slot_x, slot_y)) return 0;

    cairo_new_path(cr.get());
    cairo_matrix_t in_atlas;
    cairo_matrix_init_translate(&in_atlas, slot_x - left, slot_y - top);
    cairo_matrix_multiply(&in_atlas, &placed, &in_atlas);
    cairo_set_matrix(cr.get(), &in_atlas);
    font.add_outline(cr.get(), line, origin, spacing);
    cairo_fill(cr.get());
    cairo_surface_flush(atlas.surface());

    const auto corner = [&](double x, double y) {
        constexpr float kSide = GlyphAtlas::kSide;
        return OvVectorVertex{
            float(x), float(y), {}, {}, float(slot_x + x - left) / kSide, float(slot_y + y - top) / kSide};
    };
    const OvVectorVertex quad[4] = {corner(left, top), corner(right, top), corner(right, bottom),
                                    corner(left, bottom)};
    for (const int index : {0, 1, 2, 0, 2, 3}) *vertices++ = quad[index];
    return 6;
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k) group = group << 8 | (k < count ? uint8_t(bytes[i + k]) : 0);
        for (size_t k = 0; k < 4; ++k) text += k <= count ? kDigits[group >> (18 - 6 * k) & 63] : '=';
    }
    return text;
}

// Always a PNG: the type and quality are the host's to choose.
const char* to_data_url(uint32_t, uint32_t target, const char*) {
    const Texture* texture = Host::current().resources.find_texture(target);
    if (!texture) return "data:,";
    std::string png;
    cairo_surface_write_to_png_stream(texture->surface(), append_bytes, &png);
    std::string url = "data:image/png;base64," + base64(png);
    auto& urls = state().data_urls;
    // Far too long to live inside the string, so the text keeps its address when the string moves.
    const char* address = url.c_str();
    urls.emplace(address, std::move(url));
    return address;
}

}  // namespace

void add_vector_callbacks() {
    OvInitVG(flush, create_texture, update_texture, delete_texture, texture_size, text_geometry);
}

void add_data_url_callbacks(OvHostCallbacks& callbacks) {
    callbacks.to_data_url = to_data_url;
    callbacks.free_data_url = [](uint32_t, uint32_t, const char* text) { state().data_urls.erase(text); };
}

}  // namespace host
