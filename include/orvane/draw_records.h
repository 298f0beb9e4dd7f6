/* The draw commands of a frame and the record through which a window hands them to its host;
 * docs/drawing.md says how orvane-host draws each kind.
 *
 * A frame is a list of OvCmdBufferItem entries, each naming one record. Entries, records and the
 * texts they point to are valid only during the submit_frame callback.
 *
 * Pages are laid out in CSS pixels with y growing downwards, but a record's `matrix` has its y axis
 * flipped on both sides for hosts whose y grows upwards: the page's (a, b, c, d, e, f) arrives as
 * (a, -b, -c, d, e, -f). It is relative to the innermost open group, layer, clip or slot. Fields
 * marked "y negated" hold -y; all others are in page orientation. Of a rectangle only the y is
 * negated: its width and height stay positive, so a rectangle with y = -10 and height 5 covers page
 * rows 10 to 15, and in a space whose y grows upwards it runs from its y down to y - height. Every push
 * is matched by its pop within the frame; the pop records are one byte without meaning.
 *
 * Every record but a pop begins with `element_id`, the serial number of the element or text node being
 * drawn: the records of one node share it, no other living node has that serial, and script cannot read
 * it. The lines of a `text` or `pre` element are the exception (OvElementTail): their ids form a space of
 * their own, which once a page has made 65,536 objects may hold the serial of another node. A host that
 * keys on ids keeps text, text-shadow and line records whose tail's kind_mask has OV_KIND_TEXT_FIELD apart
 * from the rest: within each of the two spaces an id names one node, but for the ellipsis of a cut line
 * and the image of a canvas (OvDrawImageBuffer).
 * Records are matched to elements by their OvElementTail and by nesting: each text node's records lie
 * inside the group or clip of the element that holds it. An element with no background, border, shadow
 * or content leaves no record.
 *
 * An element's own records (its shadow, background and border, in that order) come first, in the frame
 * that holds the element. Then, when it has children, its group follows, or its clip when it hides its
 * overflow: that frame holds only the children's records. An element without children (a text node
 * counts as one) has no group. Only groups and clips carry page_matrix, so the page position of a leaf's
 * record is the page_matrix of the innermost open group or clip times the record's matrix with its y flip
 * undone. */
#pragma once

#include <stdint.h>

typedef enum OvCommandType {
    OV_CMD_PUSH_GROUP = 1,  /* OvPushGroupBuffer */
    OV_CMD_POP_GROUP = 2,   /* OvPopBuffer */
    OV_CMD_PUSH_CLIP = 3,   /* OvPushClipBuffer */
    OV_CMD_POP_CLIP = 4,    /* OvPopBuffer */
    OV_CMD_TEXT = 5,        /* OvDrawTextBuffer */
    OV_CMD_TEXT_SHADOW = 6, /* OvDrawTextShadowBuffer */
    OV_CMD_BORDER = 7,      /* OvDrawBorderBuffer */
    OV_CMD_RECT = 8,        /* OvDrawRectBuffer */
    OV_CMD_IMAGE = 9,       /* OvDrawImageBuffer */
    OV_CMD_LINE = 10,       /* OvDrawLineBuffer */
    OV_CMD_PUSH_SLOT = 11,  /* OvPushSlotCmd */
    OV_CMD_PUSH_LAYER = 12, /* OvPushGroupBuffer */
    OV_CMD_POP_LAYER = 13,  /* OvPopBuffer */
    OV_CMD_POP_SLOT = 14,   /* OvPopBuffer */
    OV_CMD_BOX_SHADOW = 15  /* OvDrawBoxShadowBuffer */
} OvCommandType;

typedef struct OvCmdBufferItem {
    uint32_t type; /* OvCommandType */
    void* record;
} OvCmdBufferItem;

/* Maps (x, y) to (a*x + c*y + e, b*x + d*y + f). */
typedef struct OvMatrix {
    float a, b, c, d, e, f;
} OvMatrix;

typedef struct OvPoint {
    float x, y;
} OvPoint;

typedef struct OvRect {
    float x, y, width, height;
} OvRect;

/* Not premultiplied. */
typedef struct OvColor {
    uint8_t r, g, b, a;
} OvColor;

/* The horizontal and vertical radius of each corner. */
typedef struct OvRadii {
    OvPoint top_left, top_right, bottom_right, bottom_left;
} OvRadii;

/* Bits of OvElementTail.kind_mask. */
enum {
    OV_KIND_ELEMENT = 0x1,
    OV_KIND_TAG = 0x2,
    OV_KIND_DIV = 0x4,
    OV_KIND_BODY = 0x10,
    OV_KIND_IMAGE = 0x80,
    OV_KIND_TEXT = 0x100,
    OV_KIND_VIDEO = 0x10000,
    OV_KIND_TEXT_FIELD = 0x100000,
    OV_KIND_CANVAS = 0x200000,
    OV_KIND_SLOT = 0x800000,
    OV_KIND_TEXT_AREA = 0x2000000
};

/* Names the element being painted; all zero for drawing that belongs to no element. A text node's
 * records name the node itself: OV_KIND_ELEMENT | OV_KIND_TEXT, no class and an empty id. The lines of
 * a `text` or `pre` element (OV_KIND_TEXT_FIELD), with their shadows and decoration lines, name that
 * element instead, and their element_id is not its serial: it holds in its high 16 bits a number that
 * the element keeps while it lives, below 32,768 (65,535 for those beyond 32,767 alive at once), and in
 * its low byte a batch, the last batch being 0. The ellipsis that ends a cut line carries the element's
 * serial. */
typedef struct OvElementTail {
    uint64_t kind_mask;
    const char* class_name; /* the "class" attribute; null unless the element is a tag */
    const char* id;         /* the "id" attribute */
} OvElementTail;

typedef struct OvPopBuffer {
    uint8_t unused;
} OvPopBuffer;

/* Opens a group or a layer: a frame of reference for the records up to the matching pop. What
 * either means for compositing is the host's choice; opacity is already in the records' colours. */
typedef struct OvPushGroupBuffer {
    uint32_t element_id;
    OvMatrix matrix;
    OvMatrix page_matrix;         /* from the group to the page, not flipped */
    OvMatrix inverse_page_matrix; /* all zero when page_matrix is singular */
    float width, height;
    OvElementTail element;
} OvPushGroupBuffer;

/* Opens a frame of reference and clips the records up to the matching pop to `rect` in it. */
typedef struct OvPushClipBuffer {
    uint32_t element_id;
    OvMatrix matrix;
    OvMatrix page_matrix;         /* from the clip to the page, not flipped */
    OvMatrix inverse_page_matrix; /* all zero when page_matrix is singular */
    OvRect rect;                  /* 0, 0, width, height */
    OvElementTail element;
} OvPushClipBuffer;

/* Opens a frame of reference in which the host draws the object it mounted for a slot element. */
typedef struct OvPushSlotCmd {
    uint32_t element_id;
    uint32_t attachment_id;
    OvMatrix matrix;
    OvRect rect;
    OvElementTail element;
} OvPushSlotCmd;

typedef struct OvDrawRectBuffer {
    uint32_t element_id;
    OvMatrix matrix;
    OvRect rect; /* y negated; the area inside the border, from 0, 0, and `matrix` moves it there */
    OvColor color;
    uint32_t padding;
    OvRadii radii;
    OvElementTail element;
} OvDrawRectBuffer;

typedef enum OvLineStyle {
    OV_LINE_NONE,
    OV_LINE_HIDDEN,
    OV_LINE_DOTTED,
    OV_LINE_DASHED,
    OV_LINE_SOLID,
    OV_LINE_DOUBLE,
    OV_LINE_GROOVE,
    OV_LINE_RIDGE,
    OV_LINE_INSET,
    OV_LINE_OUTSET
} OvLineStyle;

typedef struct OvBorderEdge {
    uint32_t width;
    uint32_t style; /* OvLineStyle */
    OvColor color;
} OvBorderEdge;

typedef struct OvDrawBorderBuffer {
    uint32_t element_id;
    OvMatrix matrix;
    OvRect box; /* the outer edge of the border */
    OvBorderEdge left, right, top, bottom;
    OvRadii radii;
    OvElementTail element;
} OvDrawBorderBuffer;

typedef struct OvDrawLineBuffer {
    uint32_t element_id;
    OvMatrix matrix;
    uint32_t width;
    uint32_t style; /* OvLineStyle, never none or hidden */
    OvColor color;
    OvPoint start, end; /* y negated */
    OvElementTail element;
} OvDrawLineBuffer;

typedef struct OvDrawBoxShadowBuffer {
    uint32_t element_id;
    OvMatrix matrix;
    OvRect box; /* y negated; offset and spread are already applied */
    OvRadii radii;
    float blur;
    OvColor color;
    uint8_t inset;
    OvElementTail element;
} OvDrawBoxShadowBuffer;

/* One line of text. Its baseline lies OvFontMetrics.baseline below the top of `box`. */
typedef struct OvDrawTextBuffer {
    uint32_t element_id;
    int32_t font; /* as create_font returned it */
    OvMatrix matrix;
    void* text_storage; /* the engine's string that holds `text`; not for the host */
    const char* text;
    uint32_t text_length; /* in bytes */
    uint32_t text_hash;   /* the same value that the text_width callback receives */
    OvColor color;
    OvRect box;
    float letter_spacing; /* extra advance per character */
    float stroke_width;
    OvColor stroke_color;
    OvElementTail element;
} OvDrawTextBuffer;

/* A blurred shadow of the glyphs of the OvDrawTextBuffer that follows it. A shadow without blur
 * arrives as an ordinary text record. */
typedef struct OvDrawTextShadowBuffer {
    uint32_t element_id;
    OvMatrix matrix; /* includes the shadow's offset */
    OvColor color;
    float blur;
    OvElementTail element;
} OvDrawTextShadowBuffer;

typedef enum OvImageRepeat { OV_REPEAT, OV_REPEAT_X, OV_REPEAT_Y, OV_NO_REPEAT } OvImageRepeat;
typedef enum OvImageAttachment { OV_ATTACHMENT_SCROLL, OV_ATTACHMENT_FIXED } OvImageAttachment;
typedef enum OvSliceRepeat { OV_SLICE_STRETCH, OV_SLICE_REPEAT, OV_SLICE_ROUND } OvSliceRepeat;
typedef enum OvSliceModel { OV_SLICE_FILL, OV_SLICE_BORDER_ONLY } OvSliceModel;

typedef struct OvInsets {
    int32_t left, top, right, bottom;
} OvInsets;

/* How a border image is cut into nine parts; all zero for other images. */
typedef struct OvNineSlice {
    uint32_t repeat; /* OvSliceRepeat */
    uint32_t model;  /* OvSliceModel */
    OvInsets slices; /* in image pixels */
} OvNineSlice;

/* An image, a background or a border image. A canvas element arrives with its texture id in
 * element_id too, and with an opaque black tint that is not meant to be applied. */
typedef struct OvDrawImageBuffer {
    uint32_t element_id;
    uint32_t texture_id;
    OvMatrix matrix;
    OvRect destination;  /* y negated */
    OvRect source;       /* in image pixels; reaches beyond the image when it repeats */
    uint32_t repeat;     /* OvImageRepeat */
    uint32_t attachment; /* OvImageAttachment */
    OvNineSlice nine_slice;
    OvColor tint; /* its alpha carries the element's opacity */
    OvRadii radii;
    OvInsets border_widths; /* where the slices go; zero except for border images */
    OvElementTail element;
} OvDrawImageBuffer;

/* The script engine's memory counters for one page. */
typedef struct OvScriptMemory {
    int64_t malloc_size, malloc_limit, memory_used_size;
    int64_t malloc_count, memory_used_count;
    int64_t atom_count, atom_size;
    int64_t str_count, str_size;
    int64_t obj_count, obj_size;
    int64_t prop_count, prop_size;
    int64_t shape_count, shape_size;
    int64_t js_func_count, js_func_size, js_func_code_size;
    int64_t js_func_pc2line_count, js_func_pc2line_size;
    int64_t c_func_count, array_count;
    int64_t fast_array_count, fast_array_elements;
    int64_t binary_object_count, binary_object_size;
} OvScriptMemory;

/* One per window, in host memory, at the same address until the window is destroyed. */
typedef struct OvWindowInfo {
    /* Written by OvUpdateMemory. */
    OvScriptMemory script_memory;
    uint32_t worker_task_count; /* waiting and running */
    uint32_t asset_memory;      /* over all windows */
    uint8_t padding_a[16];

    /* Written just before submit_frame, and valid only during it. */
    OvCmdBufferItem* const* commands;
    uint32_t command_count;
    uint8_t padding_b[8];

    /* The page's external.useAtlas; written by OvUpdateWindow. */
    uint8_t use_atlas;
    uint8_t padding_c[3];
} OvWindowInfo;
