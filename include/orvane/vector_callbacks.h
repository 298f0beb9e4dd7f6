/* Canvas drawing. The engine tessellates paths and hands the host triangles, once per canvas frame,
 * through the six functions given to OvInitVG. They are called on the host's thread; the records and
 * arrays belong to the engine and are valid only during the call. */
#pragma once

#include <stdint.h>

#include "draw_records.h"

typedef struct OvVectorVertex {
    float x, y;
    OvColor inner_color, outer_color; /* of the paint, before the global alpha */
    float u, v;                       /* anti-aliasing coordinates; texture coordinates for triangles */
} OvVectorVertex;

/* Ranges of the vertex array: a triangle fan to fill, a triangle strip to stroke or as fringe. */
typedef struct OvVectorPath {
    int32_t fill_first, fill_count;
    int32_t stroke_first, stroke_count;
} OvVectorPath;

typedef enum OvVectorCallKind {
    OV_VECTOR_FILL = 1, /* stencil the paths, then cover with a quad; two uniform records */
    OV_VECTOR_CONVEX_FILL,
    OV_VECTOR_STROKE,
    OV_VECTOR_TRIANGLES
} OvVectorCallKind;

typedef enum OvBlendFactor {
    OV_BLEND_ZERO,
    OV_BLEND_ONE,
    OV_BLEND_DST_COLOR,
    OV_BLEND_SRC_COLOR,
    OV_BLEND_ONE_MINUS_DST_COLOR,
    OV_BLEND_SRC_ALPHA,
    OV_BLEND_ONE_MINUS_SRC_COLOR,
    OV_BLEND_DST_ALPHA,
    OV_BLEND_ONE_MINUS_DST_ALPHA,
    OV_BLEND_SRC_ALPHA_SATURATE,
    OV_BLEND_ONE_MINUS_SRC_ALPHA
} OvBlendFactor;

/* Four OvBlendFactor values. */
typedef struct OvVectorBlend {
    int32_t source_color, destination_color, source_alpha, destination_alpha;
} OvVectorBlend;

typedef struct OvVectorCall {
    int32_t kind;       /* OvVectorCallKind */
    int32_t texture_id; /* 0 for none; the font's handle for glyph triangles */
    int32_t is_text;
    int32_t path_first, path_count;
    int32_t vertex_first, vertex_count; /* the cover quad, or the triangles */
    int32_t uniform_offset;             /* in bytes */
    OvVectorBlend blend;
} OvVectorCall;

typedef enum OvVectorShader {
    OV_SHADER_PAINT = 0,
    OV_SHADER_STENCIL = 2,
    OV_SHADER_TEXTURED_TRIANGLES = 3
} OvVectorShader;

typedef enum OvGradientKind {
    OV_GRADIENT_LINEAR, /* values: x0, y0, 0, x1, y1, 0 */
    OV_GRADIENT_RADIAL, /* values: x0, y0, r0, x1, y1, r1 */
    OV_GRADIENT_CONIC   /* values: x, y, start angle, 0, 0, 0 */
} OvGradientKind;

enum { OV_MAX_GRADIENT_STOPS = 8 };

/* The shader values of one call. A matrix holds an affine transform column by column:
 * a, b, 0, 0, c, d, 0, 0, e, f, 1, 0, 0, 0, 0, 0. */
typedef struct OvVectorUniforms {
    int32_t texture_id;
    float scissor_matrix[16];
    float paint_matrix[16];
    float inner_color[4], outer_color[4]; /* premultiplied */
    float scissor_extent[2], scissor_scale[2];
    float paint_extent[2];
    float radius, feather;
    float stroke_multiplier, stroke_threshold;
    int32_t padding;
    int32_t shader;        /* OvVectorShader */
    int32_t gradient_kind; /* OvGradientKind */
    float gradient_values[6];
    int32_t stop_count;
    float stop_offsets[OV_MAX_GRADIENT_STOPS];
    float stop_colors[OV_MAX_GRADIENT_STOPS][4]; /* not premultiplied */
} OvVectorUniforms;

/* Sizes are multiplied by the scale of the current transform. */
typedef struct OvVectorTextParams {
    float font_size, letter_spacing, blur;
    int32_t alignment; /* 65: left and baseline */
    int32_t font;
    float x, y;
    float inverse_scale;
    OvMatrix transform;
    float inner_color[4], outer_color[4];
} OvVectorTextParams;

typedef enum OvVectorTextureType {
    OV_VECTOR_TEXTURE_ALPHA = 1,
    OV_VECTOR_TEXTURE_RGBA,
    OV_VECTOR_RENDER_TARGET /* its flags are a number unique among texture ids */
} OvVectorTextureType;

typedef struct OvVectorBackend OvVectorBackend;

/* Renders the calls into the bound render target, which is unbound afterwards. */
typedef void (*OvVectorFlush)(OvVectorBackend* backend);
/* Returns a texture id, or 0 for failure. `backend` is null for a render target. */
typedef int32_t (*OvVectorCreateTexture)(OvVectorBackend* backend, int32_t type, int32_t width,
                                         int32_t height, int32_t flags, const uint8_t* pixels);
/* With a null `backend` this binds the render target `texture_id` instead. */
typedef int32_t (*OvVectorUpdateTexture)(OvVectorBackend* backend, int32_t texture_id, int32_t x, int32_t y,
                                         int32_t width, int32_t height, const uint8_t* pixels);
typedef int32_t (*OvVectorDeleteTexture)(OvVectorBackend* backend, int32_t texture_id);
typedef int32_t (*OvVectorTextureSize)(OvVectorBackend* backend, int32_t texture_id, int32_t* width,
                                       int32_t* height);
/* Writes the glyphs as a triangle list of at most max(2, length) * 6 vertices and returns their number. */
typedef int32_t (*OvVectorTextGeometry)(const char* text, uint64_t length, const OvVectorTextParams* params,
                                        OvVectorVertex* vertices);

/* The geometry of one canvas frame. */
struct OvVectorBackend {
    float viewport_width, viewport_height;
    uint8_t padding_a[12];
    int32_t uniform_stride; /* bytes from one OvVectorUniforms to the next */
    int32_t flags;
    uint8_t padding_b[4];
    OvVectorCall* calls;
    int32_t call_capacity, call_count;
    OvVectorPath* paths;
    int32_t path_capacity, path_count;
    OvVectorVertex* vertices;
    int32_t vertex_capacity, vertex_count;
    uint8_t* uniforms;
    int32_t uniform_capacity, uniform_count;
    OvVectorFlush flush;
    OvVectorCreateTexture create_texture;
    OvVectorUpdateTexture update_texture;
    OvVectorDeleteTexture delete_texture;
    OvVectorTextureSize texture_size;
};
