/*
 * Records what NanoVG asks to have drawn, for the host to draw later. Each fill, stroke or
 * triangle list becomes one call that refers by index to shared arrays of paths, vertices and
 * uniforms; a flush shows the host the whole record and then sets the counts back to zero. The
 * library reaches the entry points through the table that create_vector_backend fills, and frees
 * the heap block behind them through render_delete. Text goes another way: a function of the
 * caller's makes the vertices, which are appended as triangles. Scissors nest on a stack for each
 * context.
 */
#include "unityplugin/VectorBackend.h"

#include <nanovg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

#include "unityplugin/HostCallbacks.h"

namespace orvane::unityPlugin {
namespace {

// Distance in bytes between two uniform blocks: they start at 0, 408, 816 and so on. The host
// reads it from uniform_stride, and the assertion keeps one block from running into the next.
constexpr int32_t kUniformStride = 408;
static_assert(sizeof(OvVectorUniforms) <= kUniformStride);

// The host sees only the record; the rest is the engine's.
struct Backend {
    OvVectorBackend record;
    // Null until nvgCreateInternal has returned, so an entry point that runs during creation must
    // not ask for the drawing state.
    NVGcontext* context;
    // Scratch space for draw_text_geometry, overwritten from its start by each text. The capacity
    // counts vertices, not bytes.
    OvVectorVertex* text_vertices;
    int32_t text_capacity;
};

Backend& backend_of(void* user) {
    return *static_cast<Backend*>(user);
}

// Makes room for `count` more elements and returns the index of the first, or -1 when the block cannot grow.
// The arrays keep their capacity from frame to frame.
int32_t reserve(void*& block, int32_t element_size, int32_t& capacity, int32_t& used, int32_t count,
                int32_t floor) {
    // Summed in 64 bits, so that a large request is refused below instead of wrapping round.
    const int64_t needed = int64_t{used} + count;
    if (needed > capacity) {
        // Half the old capacity is added so that a growing frame reallocates seldom. With floor
        // 128, the first element of an empty array gives 128 + 0 = 128; 20 more on top of 120 in
        // that array need 140 and give 140 + 64 = 204.
        const int64_t grown = std::max<int64_t>(needed, floor) + capacity / 2;
        // Limits the block to INT32_MAX bytes, not just elements, which is what lets
        // append_uniforms give a byte offset as an int32_t.
        if (grown > INT32_MAX / element_size) return -1;
        void* bigger = std::realloc(block, static_cast<size_t>(grown) * element_size);
        // A failed realloc leaves the old block valid, and block, capacity and used are still
        // untouched, so what was recorded before can still be read and freed.
        if (!bigger) return -1;
        // The block may have moved: pointers into the array from before this call are stale, while
        // indices still hold. New room is not cleared.
        block = bigger;
        capacity = static_cast<int32_t>(grown);
    }
    const int32_t first = used;
    used = static_cast<int32_t>(needed);
    return first;
}

template <class Element>
int32_t append(Element*& array, int32_t& capacity, int32_t& used, int32_t count, int32_t floor) {
    // A void*& cannot bind to a typed pointer, hence the detour through a local. Writing it back
    // is right after a failure too, because reserve then leaves it unchanged.
    void* block = array;
    const int32_t first = reserve(block, sizeof(Element), capacity, used, count, floor);
    array = static_cast<Element*>(block);
    return first;
}

// The pointer holds until the next append_call, since no other append can move the call array. The
// call is cleared because its slot may still contain one from an earlier frame.
OvVectorCall* append_call(OvVectorBackend& record) {
    const int32_t index = append(record.calls, record.call_capacity, record.call_count, 1, 128);
    if (index < 0) return nullptr;
    OvVectorCall* call = &record.calls[index];
    std::memset(call, 0, sizeof(*call));
    return call;
}

// A call that could not be completed is taken back, so that the host never reads half of one.
void drop_last_call(OvVectorBackend& record) {
    // Works only for the newest call. Paths, vertices and uniforms that the call had already taken
    // stay counted until the next reset; no call refers to them.
    --record.call_count;
}

int32_t append_paths(OvVectorBackend& record, int32_t count) {
    const int32_t first = append(record.paths, record.path_capacity, record.path_count, count, 128);
    // Cleared so that a path without fill or stroke vertices reports a count of 0, as the drawing
    // loops skip such parts without writing anything.
    if (first >= 0) std::memset(&record.paths[first], 0, sizeof(OvVectorPath) * count);
    return first;
}

// The vertices are not cleared: the caller has to write all that it takes, or lower vertex_count
// afterwards as render_stroke does.
int32_t append_vertices(OvVectorBackend& record, int32_t count) {
    return append(record.vertices, record.vertex_capacity, record.vertex_count, count, 4096);
}

// A byte offset into the uniform buffer, or -1.
int32_t append_uniforms(OvVectorBackend& record, int32_t count) {
    void* block = record.uniforms;
    const int32_t first =
        reserve(block, kUniformStride, record.uniform_capacity, record.uniform_count, count, 128);
    record.uniforms = static_cast<uint8_t*>(block);
    if (first < 0) return -1;
    // Clears the blocks taken, so a caller may set only the fields it needs, as render_fill does
    // for its stencil block.
    std::memset(record.uniforms + int64_t{first} * kUniformStride, 0, size_t{kUniformStride} * count);
    return first * kUniformStride;
}

// Valid until the next append_uniforms, which may move the buffer; take the reference after the
// append, not before.
OvVectorUniforms& uniforms_at(OvVectorBackend& record, int32_t offset) {
    return *reinterpret_cast<OvVectorUniforms*>(record.uniforms + offset);
}

// A 0-1 channel as a byte; NaN and values out of range are clamped first.
uint8_t to_byte(float value) {
    const float scaled = value * 255.0f;
    // Written as a negation because each comparison with NaN is false: NaN ends up here and gives
    // 0. In range, the fraction is cut off: 0.5 becomes 127.5 and then 127.
    if (!(scaled > 0)) return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

OvColor to_vertex_color(const NVGcolor& color) {
    return {to_byte(color.r), to_byte(color.g), to_byte(color.b), to_byte(color.a)};
}

// Spreads the library's 2x3 transform over a 3x3 matrix whose columns are padded to four floats;
// the last four floats stay 0. A translation by (10, 20) gives 1 0 0 0, 0 1 0 0, 10 20 1 0, 0 0 0
// 0, so the offset sits in the third group, not in the fourth as in a usual 4x4 matrix.
void to_matrix(float (&out)[16], const float (&t)[6]) {
    const float m[16] = {t[0], t[1], 0, 0, t[2], t[3], 0, 0, t[4], t[5], 1, 0, 0, 0, 0, 0};
    std::memcpy(out, m, sizeof(m));
}

void inverse_matrix(float (&out)[16], const float (&t)[6]) {
    float inverse[6];
    nvgTransformInverse(inverse, t);  // The identity for a determinant within 1e-6 of 0.
    to_matrix(out, inverse);
}

void premultiplied(float (&out)[4], const NVGcolor& color) {
    out[0] = color.r * color.a;
    out[1] = color.g * color.a;
    out[2] = color.b * color.a;
    out[3] = color.a;
}

void convert_paint(OvVectorUniforms& uniforms, const NVGpaint& paint, const NVGscissor& scissor, float width,
                   float fringe, float threshold) {
    // Fields that the branches below skip stay 0: the scissor matrix without a scissor, radius and
    // feather for an image, the texture for a plain colour or gradient.
    std::memset(&uniforms, 0, sizeof(uniforms));
    premultiplied(uniforms.inner_color, paint.innerColor);
    premultiplied(uniforms.outer_color, paint.outerColor);
    // A negative extent is the library's mark for no scissor, and pop_scissor writes -1 for it.
    // The matrix left at zero maps each point to the origin, which lies inside an extent of 1, so
    // nothing is cut off.
    if (scissor.extent[0] < -0.5f || scissor.extent[1] < -0.5f) {
        uniforms.scissor_extent[0] = uniforms.scissor_extent[1] = 1;
        uniforms.scissor_scale[0] = uniforms.scissor_scale[1] = 1;
    } else {
        const float* t = scissor.xform;
        inverse_matrix(uniforms.scissor_matrix, scissor.xform);
        uniforms.scissor_extent[0] = scissor.extent[0];
        uniforms.scissor_extent[1] = scissor.extent[1];
        // The length of each transformed axis in fringe widths, so that the scissor's soft edge
        // stays about one fringe wide under scaling. A transform that doubles x, with a fringe of
        // 1, gives sqrt(4 + 0) / 1 = 2.
        uniforms.scissor_scale[0] = std::sqrt(t[0] * t[0] + t[2] * t[2]) / fringe;
        uniforms.scissor_scale[1] = std::sqrt(t[1] * t[1] + t[3] * t[3]) / fringe;
    }
    uniforms.paint_extent[0] = paint.extent[0];
    uniforms.paint_extent[1] = paint.extent[1];
    // Half the width plus half a fringe, measured in fringes: a stroke 4 wide with fringe 1 gives
    // (2 + 0.5) / 1 = 2.5. Fills pass the fringe as the width and so get 1.
    uniforms.stroke_multiplier = (width * 0.5f + fringe * 0.5f) / fringe;
    uniforms.stroke_threshold = threshold;
    uniforms.gradient_kind = paint.gradientKind;
    // The sizes here and below are those of the host's arrays, so the arrays in NVGpaint must be
    // at least as long.
    std::memcpy(uniforms.gradient_values, paint.gradientValues, sizeof(uniforms.gradient_values));
    uniforms.stop_count = paint.nstops;
    std::memcpy(uniforms.stop_offsets, paint.stopOffsets, sizeof(uniforms.stop_offsets));
    std::memcpy(uniforms.stop_colors, paint.stopColors, sizeof(uniforms.stop_colors));
    uniforms.shader = OV_SHADER_PAINT;
    if (paint.image != 0) {
        uniforms.texture_id = paint.image;
    } else {
        uniforms.radius = paint.radius;
        uniforms.feather = paint.feather;
    }
    inverse_matrix(uniforms.paint_matrix, paint.xform);
}

void set_blend(OvVectorCall& call, const NVGcompositeOperationState& operation) {
    int32_t codes[4] = {host_blend_code(operation.srcRGB), host_blend_code(operation.dstRGB),
                        host_blend_code(operation.srcAlpha), host_blend_code(operation.dstAlpha)};
    // 11 is host_blend_code's answer for a factor it does not know. One such factor replaces all
    // four, giving source-over for premultiplied colours, rather than mixing a default with the
    // rest of the operation.
    if (std::ranges::find(codes, 11) != std::end(codes)) {
        codes[0] = codes[2] = OV_BLEND_ONE;
        codes[1] = codes[3] = OV_BLEND_ONE_MINUS_SRC_ALPHA;
    }
    call.blend = {codes[0], codes[1], codes[2], codes[3]};
}

// Copies tessellated vertices with the colours of the paint being drawn, before the global alpha.
void copy_vertices(OvVectorBackend& record, int32_t first, std::span<const NVGvertex> vertices,
                   const NVGpaint& paint) {
    const OvColor inner = to_vertex_color(paint.innerColor);
    const OvColor outer = to_vertex_color(paint.outerColor);
    // Taken from the record at the time of copying, as the append that made the room may have
    // moved the array.
    OvVectorVertex* out = record.vertices + first;
    for (const NVGvertex& vertex : vertices) *out++ = {vertex.x, vertex.y, inner, outer, vertex.u, vertex.v};
}

// Adds up in 64 bits and gives -1 when the sum does not fit an int32_t, which the callers treat
// like a failed append.
int32_t vertex_total(const NVGpath* paths, int count, bool with_fill) {
    int64_t total = 0;
    for (const NVGpath& path : std::span(paths, count)) total += (with_fill ? path.nfill : 0) + path.nstroke;
    return total > INT32_MAX ? -1 : static_cast<int32_t>(total);
}

// The paint that the library hands to render_fill and render_stroke is a copy with the global
// alpha already multiplied in; the state still has the paint as it was set. Vertex colours come
// from here, uniforms from the copy.
const NVGstate& drawing_state(const Backend& backend) {
    return *nvgHookState(backend.context);
}

// ---- The entry points of the vector library ----

int render_create(void* user) {
    // Runs inside nvgCreateInternal, where only the record is ready for use. The library takes a
    // result of 0 as a failure.
    backend_of(user).record.uniform_stride = kUniformStride;
    return 1;
}

// This and the three functions below pass the request to the host together with the record.
// Without the callback they give 0, the library's sign of failure.
int render_create_texture(void* user, int type, int width, int height, int flags, const unsigned char* data) {
    OvVectorBackend& record = backend_of(user).record;
    return record.create_texture ? record.create_texture(&record, type, width, height, flags, data) : 0;
}

int render_delete_texture(void* user, int image) {
    OvVectorBackend& record = backend_of(user).record;
    return record.delete_texture ? record.delete_texture(&record, image) : 0;
}

int render_update_texture(void* user, int image, int x, int y, int width, int height,
                          const unsigned char* data) {
    OvVectorBackend& record = backend_of(user).record;
    return record.update_texture ? record.update_texture(&record, image, x, y, width, height, data) : 0;
}

int render_get_texture_size(void* user, int image, int* width, int* height) {
    OvVectorBackend& record = backend_of(user).record;
    return record.texture_size ? record.texture_size(&record, image, width, height) : 0;
}

void render_viewport(void* user, float width, float height, float /*device_pixel_ratio*/) {
    OvVectorBackend& record = backend_of(user).record;
    record.viewport_width = width;
    record.viewport_height = height;
}

// The arrays and their capacities stay, so the next frame writes over the old entries from index
// 0.
void reset_counts(OvVectorBackend& record) {
    record.call_count = record.path_count = record.vertex_count = record.uniform_count = 0;
}

void render_cancel(void* user) {
    reset_counts(backend_of(user).record);
}

void render_flush(void* user) {
    OvVectorBackend& record = backend_of(user).record;
    // The host has to read the record during this call: the counts are reset right after it, and
    // later appends may move the arrays. Without a callback the frame is dropped.
    if (record.flush) record.flush(&record);
    reset_counts(record);
}

// A single convex path is recorded to be drawn directly. Anything else becomes a stencil pass over
// the paths followed by a quad over their bounds that carries the paint, so it needs four more
// vertices and a second uniform block. A failed append at any stage takes the whole call back.
void render_fill(void* user, NVGpaint* paint, NVGcompositeOperationState operation, NVGscissor* scissor,
                 float fringe, const float* bounds, const NVGpath* paths, int path_count) {
    Backend& backend = backend_of(user);
    OvVectorBackend& record = backend.record;
    // Stays valid to the end of the function, because the appends that follow grow other arrays.
    OvVectorCall* call = append_call(record);
    if (!call) return;
    call->kind = OV_VECTOR_FILL;
    call->vertex_count = 4;
    call->path_first = append_paths(record, path_count);
    if (call->path_first < 0) return drop_last_call(record);
    call->path_count = path_count;
    call->texture_id = paint->image;
    set_blend(*call, operation);
    if (path_count == 1 && paths[0].convex) {
        call->kind = OV_VECTOR_CONVEX_FILL;
        call->vertex_count = 0;
    }

    const int32_t total = vertex_total(paths, path_count, true);
    // Tests by subtraction, so that the sum in the next statement cannot overflow. Two paths with
    // 10 fill and 12 stroke vertices each need 44, and 48 with the quad.
    if (total < 0 || total > INT32_MAX - call->vertex_count) return drop_last_call(record);
    int32_t next = append_vertices(record, total + call->vertex_count);
    if (next < 0) return drop_last_call(record);
    const NVGpaint& colours = drawing_state(backend).fill;
    for (int i = 0; i < path_count; ++i) {
        const NVGpath& path = paths[i];
        // Looked up after append_paths and by index. A path with neither fill nor stroke vertices
        // keeps the zero counts it was cleared to.
        OvVectorPath& out = record.paths[call->path_first + i];
        if (path.nfill > 0) {
            out.fill_first = next;
            out.fill_count = path.nfill;
            copy_vertices(record, next, {path.fill, static_cast<size_t>(path.nfill)}, colours);
            next += path.nfill;
        }
        if (path.nstroke > 0) {
            out.stroke_first = next;
            out.stroke_count = path.nstroke;
            copy_vertices(record, next, {path.stroke, static_cast<size_t>(path.nstroke)}, colours);
            next += path.nstroke;
        }
    }

    if (call->kind == OV_VECTOR_FILL) {
        call->vertex_first = next;
        // In the order of a triangle strip. Bounds of 0, 0, 10, 20 (left, top, right, bottom) give
        // (10, 20), (10, 0), (0, 20), (0, 0), whose two triangles cover the rectangle. These
        // vertices fill exactly the four places added to the total above.
        const float corners[4][2] = {
            {bounds[2], bounds[3]}, {bounds[2], bounds[1]}, {bounds[0], bounds[3]}, {bounds[0], bounds[1]}};
        for (const auto& corner : corners)
            record.vertices[next++] = {corner[0], corner[1], {}, {}, 0.5f, 1.0f};
        // Two blocks side by side: the stencil pass at uniform_offset, and the paint one stride
        // later. They are taken in one append, so neither reference below can go stale.
        call->uniform_offset = append_uniforms(record, 2);
        if (call->uniform_offset < 0) return drop_last_call(record);
        OvVectorUniforms& stencil = uniforms_at(record, call->uniform_offset);
        stencil.stroke_threshold = -1;
        stencil.shader = OV_SHADER_STENCIL;
        convert_paint(uniforms_at(record, call->uniform_offset + kUniformStride), *paint, *scissor, fringe,
                      fringe, -1);
    } else {
        call->uniform_offset = append_uniforms(record, 1);
        if (call->uniform_offset < 0) return drop_last_call(record);
        convert_paint(uniforms_at(record, call->uniform_offset), *paint, *scissor, fringe, fringe, -1);
    }
}

void render_stroke(void* user, NVGpaint* paint, NVGcompositeOperationState operation, NVGscissor* scissor,
                   float fringe, float width, const NVGpath* paths, int path_count) {
    Backend& backend = backend_of(user);
    OvVectorBackend& record = backend.record;
    OvVectorCall* call = append_call(record);
    if (!call) return;
    call->kind = OV_VECTOR_STROKE;
    call->path_first = append_paths(record, path_count);
    if (call->path_first < 0) return drop_last_call(record);
    call->path_count = path_count;
    call->texture_id = paint->image;
    set_blend(*call, operation);

    // Counts the fill vertices as well, so this is an upper bound; the loop writes the strokes
    // alone.
    const int32_t total = vertex_total(paths, path_count, true);
    if (total < 0) return drop_last_call(record);
    int32_t next = append_vertices(record, total);
    if (next < 0) return drop_last_call(record);
    const NVGpaint& colours = drawing_state(backend).stroke;
    for (int i = 0; i < path_count; ++i) {
        const NVGpath& path = paths[i];
        // The path keeps its cleared entry, so path indices still match the library's.
        if (path.nstroke == 0) continue;
        OvVectorPath& out = record.paths[call->path_first + i];
        out.stroke_first = next;
        out.stroke_count = path.nstroke;
        copy_vertices(record, next, {path.stroke, static_cast<size_t>(path.nstroke)}, colours);
        next += path.nstroke;
    }
    // Room was taken for the fill vertices too; only the strokes are kept.
    record.vertex_count = next;

    call->uniform_offset = append_uniforms(record, 1);
    if (call->uniform_offset < 0) return drop_last_call(record);
    // Passes the real stroke width, where the fills pass the fringe, so stroke_multiplier grows
    // with the width.
    convert_paint(uniforms_at(record, call->uniform_offset), *paint, *scissor, width, fringe, -1);
}

// Takes its vertices from one of two sources: library_vertices, which are converted and coloured
// from `paint`, or `vertices`, already in the host's layout and copied as they are. The second is
// ignored when the first is given.
void append_triangles(OvVectorBackend& record, const NVGpaint& paint,
                      const NVGcompositeOperationState& operation, const NVGscissor& scissor,
                      const OvVectorVertex* vertices, int32_t count,
                      const NVGvertex* library_vertices = nullptr) {
    OvVectorCall* call = append_call(record);
    if (!call) return;
    call->kind = OV_VECTOR_TRIANGLES;
    call->texture_id = paint.image;
    call->is_text = paint.text;
    set_blend(*call, operation);
    call->vertex_first = append_vertices(record, count);
    if (call->vertex_first < 0) return drop_last_call(record);
    call->vertex_count = count;
    if (library_vertices) {
        copy_vertices(record, call->vertex_first, {library_vertices, static_cast<size_t>(count)}, paint);
    } else if (count > 0) {
        // The source must lie outside record.vertices, which the append above may have moved; the
        // text scratch block is a separate allocation.
        std::memcpy(record.vertices + call->vertex_first, vertices, sizeof(OvVectorVertex) * count);
    }
    call->uniform_offset = append_uniforms(record, 1);
    if (call->uniform_offset < 0) return drop_last_call(record);
    OvVectorUniforms& uniforms = uniforms_at(record, call->uniform_offset);
    convert_paint(uniforms, paint, scissor, 1, 1, -1);
    // Has to follow convert_paint, which clears the block and sets the plain paint shader.
    uniforms.shader = OV_SHADER_TEXTURED_TRIANGLES;
}

// The library's own text is not used; the host draws glyphs through draw_text_geometry.
void render_triangles(void* user, NVGpaint* paint, NVGcompositeOperationState operation, NVGscissor* scissor,
                      const NVGvertex* vertices, int count, float /*fringe*/) {
    append_triangles(backend_of(user).record, *paint, operation, *scissor, nullptr, count, vertices);
}

// The library calls this once from nvgDeleteInternal, or from a failed creation. The blocks come
// from realloc and calloc, hence free; arrays that were never used are null, which free accepts.
// The Backend goes last because the other pointers are read from it.
void render_delete(void* user) {
    Backend& backend = backend_of(user);
    std::free(backend.record.calls);
    std::free(backend.record.paths);
    std::free(backend.record.vertices);
    std::free(backend.record.uniforms);
    std::free(backend.text_vertices);
    std::free(&backend);
}

// Kept outside Backend, whose memory comes from calloc and is freed without running destructors,
// so it could not hold a vector.
std::unordered_map<NVGcontext*, std::vector<NVGscissor>>& scissor_stacks() {
    static std::unordered_map<NVGcontext*, std::vector<NVGscissor>> stacks;
    return stacks;
}

void intersected_scissor(NVGcontext* context, float x, float y, float width, float height) {
    push_scissor(context, x, y, width, height);
}

}  // namespace

int32_t host_blend_code(int factor) {
    switch (factor) {
        case NVG_ZERO: return OV_BLEND_ZERO;
        case NVG_ONE: return OV_BLEND_ONE;
        case NVG_SRC_COLOR: return OV_BLEND_SRC_COLOR;
        case NVG_ONE_MINUS_SRC_COLOR: return OV_BLEND_ONE_MINUS_SRC_COLOR;
        case NVG_DST_COLOR: return OV_BLEND_DST_COLOR;
        case NVG_ONE_MINUS_DST_COLOR: return OV_BLEND_ONE_MINUS_DST_COLOR;
        case NVG_SRC_ALPHA: return OV_BLEND_SRC_ALPHA;
        case NVG_ONE_MINUS_SRC_ALPHA: return OV_BLEND_ONE_MINUS_SRC_ALPHA;
        case NVG_DST_ALPHA: return OV_BLEND_DST_ALPHA;
        case NVG_ONE_MINUS_DST_ALPHA: return OV_BLEND_ONE_MINUS_DST_ALPHA;
        case NVG_SRC_ALPHA_SATURATE: return OV_BLEND_SRC_ALPHA_SATURATE;
        // set_blend looks for this very number, so the two must change together, and no real blend
        // code may take it.
        default: return 11;
    }
}

NVGcontext* create_vector_backend() {
    // Zeroed memory is the valid empty state: null arrays with capacity 0, which the first append
    // allocates, since realloc of null acts as malloc.
    auto* backend = static_cast<Backend*>(std::calloc(1, sizeof(Backend)));
    if (!backend) return nullptr;
    const VectorCallbacks& callbacks = getVectorCallbacks();
    backend->record.flush = callbacks.flush;
    backend->record.create_texture = callbacks.create_texture;
    backend->record.update_texture = callbacks.update_texture;
    backend->record.delete_texture = callbacks.delete_texture;
    backend->record.texture_size = callbacks.texture_size;
    // The hook is one variable for all contexts, so each creation sets it to the same function
    // again.
    nvgHookScissor = intersected_scissor;

    NVGparams params{};
    params.userPtr = backend;
    params.edgeAntiAlias = 1;
    params.renderCreate = render_create;
    params.renderCreateTexture = render_create_texture;
    params.renderDeleteTexture = render_delete_texture;
    params.renderUpdateTexture = render_update_texture;
    params.renderGetTextureSize = render_get_texture_size;
    params.renderViewport = render_viewport;
    params.renderCancel = render_cancel;
    params.renderFlush = render_flush;
    params.renderFill = render_fill;
    params.renderStroke = render_stroke;
    params.renderTriangles = render_triangles;
    params.renderDelete = render_delete;
    // On failure the library has already called render_delete.
    NVGcontext* context = nvgCreateInternal(&params);
    // On failure the block has already been freed, so it may be written to only when there is a
    // context.
    if (context) backend->context = context;
    return context;
}

void delete_vector_backend(NVGcontext* context) {
    if (!context) return;
    // Ends in render_delete, which frees the Backend. After this the context's address serves only
    // as a key.
    nvgDeleteInternal(context);
    // A later context may get the same address; it must not find these scissors.
    scissor_stacks().erase(context);
}

float draw_text_geometry(NVGcontext* context, float x, float y, const char* text, OvVectorTextParams& params,
                         OvVectorTextGeometry geometry) {
    if (!text || text[0] == 0) return 0;
    NVGstate& state = *nvgHookState(context);
    const float scale = nvgHookFontScale(context);
    // Lengths are given to the geometry function already scaled, with the inverse for going back:
    // a font size of 16 and a spacing of 1 at scale 2 become 32 and 2, with inverse_scale 0.5.
    params.font_size = state.fontSize * scale;
    params.letter_spacing = state.letterSpacing * scale;
    params.blur = state.fontBlur * scale;
    params.alignment = state.textAlign;
    params.font = state.fontId;
    params.inverse_scale = 1.0f / scale;
    std::memcpy(&params.transform, state.xform, sizeof(state.xform));
    std::memcpy(params.inner_color, state.fill.innerColor.rgba, sizeof(params.inner_color));
    std::memcpy(params.outer_color, state.fill.outerColor.rgba, sizeof(params.outer_color));

    Backend& backend = backend_of(nvgInternalParams(context)->userPtr);
    const uint64_t length = std::strlen(text);
    if (length > INT32_MAX / 6) return x;
    // Six vertices, two triangles, for each byte. UTF-8 uses at least one byte for a character, so
    // this is enough for one quad per character: \"abc\" gets 18, and a single byte gets 12
    // because of the minimum of 2. The length test above keeps the product within an int32_t.
    const int32_t room = static_cast<int32_t>(std::max<uint64_t>(2, length) * 6);
    // Starts at 0 for each text, so append reuses the scratch block from its beginning and only
    // grows it when this text needs more.
    int32_t used = 0;
    if (append(backend.text_vertices, backend.text_capacity, used, room, 0) < 0) return x;

    params.x = x;
    params.y = y;
    if (!geometry) return x;
    // The count comes from outside, so it is brought into 0 to room before it serves as the length
    // of a copy.
    const int32_t written = std::clamp(geometry(text, length, &params, backend.text_vertices), 0, room);

    NVGpaint paint = state.fill;
    // For text, the call's texture_id thus carries the font's id, and the mark set next, copied to
    // is_text, tells the host to read it that way.
    paint.image = state.fontId;
    paint.text = 1;
    // The library applies the global alpha itself only on its own drawing paths; here it is
    // multiplied into a copy, so that the state's paint keeps its value for the next draw.
    paint.innerColor.a *= state.alpha;
    paint.outerColor.a *= state.alpha;
    append_triangles(backend.record, paint, state.compositeOperation, state.scissor, backend.text_vertices,
                     written);
    nvgHookCountText(context, written / 3);
    return 0;
}

// Puts a new rectangle in force in place of the present one and remembers it, so that pop_scissor
// can bring back the one before. Negative sizes become 0, since a negative extent would read as no
// scissor.
void push_scissor(NVGcontext* context, float x, float y, float width, float height) {
    NVGstate& state = *nvgHookState(context);
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    nvgTransformIdentity(state.scissor.xform);
    // A scissor is stored as its centre and half its size: x 10 with width 100 gives a centre of
    // 60 and an extent of 50.
    state.scissor.xform[4] = x + width * 0.5f;
    state.scissor.xform[5] = y + height * 0.5f;
    // Comes after the centre is set, so that the current transform moves it too. The stored
    // scissor is then independent of later changes to the transform.
    nvgTransformMultiply(state.scissor.xform, state.xform);
    state.scissor.extent[0] = width * 0.5f;
    state.scissor.extent[1] = height * 0.5f;
    scissor_stacks()[context].push_back(state.scissor);
}

void pop_scissor(NVGcontext* context) {
    std::vector<NVGscissor>& stack = scissor_stacks()[context];
    // A pop without a matching push leaves the state alone.
    if (stack.empty()) return;
    stack.pop_back();
    NVGstate& state = *nvgHookState(context);
    if (stack.empty()) {
        std::memset(state.scissor.xform, 0, sizeof(state.scissor.xform));
        // An extent of -1 is what convert_paint recognises as no scissor; 0 would mean an empty
        // one.
        state.scissor.extent[0] = state.scissor.extent[1] = -1;
    } else {
        // The entry already contains the transform from the time of its push, so it is restored as
        // it is, whatever the transform is now.
        state.scissor = stack.back();
    }
}

}  // namespace orvane::unityPlugin
