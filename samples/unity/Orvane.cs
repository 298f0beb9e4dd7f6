// Orvane's C interface for C#, as orvane.h and the headers that it includes declare it: the exports, the host's
// callback table as delegates, the draw records, canvas records and window record as structs with the C layout,
// and the enums and constants. The headers for native extension libraries and video modules are not a host's
// and are left out.
//
// Texts handed to the engine are marshalled as NUL-terminated UTF-8. Texts that the engine hands out, as
// results or as callback arguments, arrive as IntPtr: they stay the engine's, so read them with Text.FromUtf8
// during the call. C `bool` is one byte on both sides. Every callback is Cdecl and takes no user data, so that
// it can be a static method, which IL2CPP requires; keep the delegates alive until OvShutdownPlugin returns.
using System;
using System.Runtime.InteropServices;
using System.Text;

#if !UNITY_5_3_OR_NEWER
namespace AOT {
// Unity's IL2CPP looks for an attribute of this name on the static methods that native code calls back.
[AttributeUsage(AttributeTargets.Method)]
public sealed class MonoPInvokeCallbackAttribute : Attribute {
    public MonoPInvokeCallbackAttribute(Type type) {}
}
}
#endif

namespace Orvane {

// ---- Values of the record fields and arguments ----

public enum OvCommandType : uint {
    PushGroup = 1, PopGroup = 2, PushClip = 3, PopClip = 4, Text = 5, TextShadow = 6, Border = 7,
    Rect = 8, Image = 9, Line = 10, PushSlot = 11, PushLayer = 12, PopLayer = 13, PopSlot = 14,
    BoxShadow = 15
}

public enum OvLineStyle : uint { None, Hidden, Dotted, Dashed, Solid, Double, Groove, Ridge, Inset, Outset }
public enum OvImageRepeat : uint { Repeat, RepeatX, RepeatY, NoRepeat }
public enum OvImageAttachment : uint { Scroll, Fixed }
public enum OvSliceRepeat : uint { Stretch, Repeat, Round }
public enum OvSliceModel : uint { Fill, BorderOnly }

public enum OvLogLevel { Info, Detail, Warning, Error }
public enum OvLogChannel { Engine, Script }
public enum OvTouchPhase { Began, Moved, Stationary, Ended, Cancelled }
public enum OvKeyboardType { Text, Number, Password, Multiline }
// What OvOnKeyBoardInput returns.
public enum OvTextInputResult { Ok = 0, NoPage = -988, NoDocument = -994, NoTarget = -999 }

// The `format` of create_texture; bit n of OvCapabilities.texture_formats stands for format n.
public enum OvTextureFormat : uint {
    Rgba8, Rgb8, Etc2Rgb8, Etc2Rgba8, Bc1, Bc3, Bc7, Astc4x4, Astc5x5, Astc6x6, Astc8x8, Astc10x10, Astc12x12
}

public enum OvVectorCallKind { Fill = 1, ConvexFill, Stroke, Triangles }
public enum OvBlendFactor {
    Zero, One, DstColor, SrcColor, OneMinusDstColor, SrcAlpha, OneMinusSrcColor, DstAlpha, OneMinusDstAlpha,
    SrcAlphaSaturate, OneMinusSrcAlpha
}
public enum OvVectorShader { Paint = 0, Stencil = 2, TexturedTriangles = 3 }
public enum OvGradientKind { Linear, Radial, Conic }
public enum OvVectorTextureType { TextureAlpha = 1, TextureRgba, RenderTarget }

public static class OvConstants {
    public const uint ButtonPrimary = 1;
    public const int GamepadStickX = 228, GamepadStickY = 229;
    public const byte ModifierAlt = 0x03, ModifierControl = 0x0C, ModifierShift = 0x30, ModifierMeta = 0xC0;
    // Bits of create_font's `decoration`.
    public const uint DecorationUnderline = 1, DecorationLineThrough = 2, DecorationOverline = 4;
    // Flags of create_texture.
    public const uint TextureEngineFreesPixels = 1, TextureStill = 2, TexturePremultiplied = 4;
    // Bits of OvElementTail.kind_mask.
    public const ulong KindElement = 0x1, KindTag = 0x2, KindDiv = 0x4, KindBody = 0x10, KindImage = 0x80,
                       KindText = 0x100, KindVideo = 0x10000, KindTextField = 0x100000, KindCanvas = 0x200000,
                       KindSlot = 0x800000, KindTextArea = 0x2000000;
    public const int MaxGradientStops = 8;
}

// ---- Draw records (draw_records.h) ----

[StructLayout(LayoutKind.Sequential)]
public struct OvCmdBufferItem {
    public uint type; // OvCommandType
    public IntPtr record;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvMatrix {
    public float a, b, c, d, e, f;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvPoint {
    public float x, y;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvRect {
    public float x, y, width, height;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvColor {
    public byte r, g, b, a;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvRadii {
    public OvPoint top_left, top_right, bottom_right, bottom_left;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvElementTail {
    public ulong kind_mask;
    public IntPtr class_name;
    public IntPtr id;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvPopBuffer {
    public byte unused;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvPushGroupBuffer {
    public uint element_id;
    public OvMatrix matrix;
    public OvMatrix page_matrix;
    public OvMatrix inverse_page_matrix;
    public float width, height;
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvPushClipBuffer {
    public uint element_id;
    public OvMatrix matrix;
    public OvMatrix page_matrix;
    public OvMatrix inverse_page_matrix;
    public OvRect rect;
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvPushSlotCmd {
    public uint element_id;
    public uint attachment_id;
    public OvMatrix matrix;
    public OvRect rect;
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvDrawRectBuffer {
    public uint element_id;
    public OvMatrix matrix;
    public OvRect rect; // y negated
    public OvColor color;
    public uint padding;
    public OvRadii radii;
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvBorderEdge {
    public uint width;
    public uint style; // OvLineStyle
    public OvColor color;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvDrawBorderBuffer {
    public uint element_id;
    public OvMatrix matrix;
    public OvRect box;
    public OvBorderEdge left, right, top, bottom;
    public OvRadii radii;
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvDrawLineBuffer {
    public uint element_id;
    public OvMatrix matrix;
    public uint width;
    public uint style; // OvLineStyle
    public OvColor color;
    public OvPoint start, end; // y negated
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvDrawBoxShadowBuffer {
    public uint element_id;
    public OvMatrix matrix;
    public OvRect box; // y negated
    public OvRadii radii;
    public float blur;
    public OvColor color;
    public byte inset;
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvDrawTextBuffer {
    public uint element_id;
    public int font;
    public OvMatrix matrix;
    public IntPtr text_storage;
    public IntPtr text; // text_length bytes of UTF-8, not terminated
    public uint text_length;
    public uint text_hash;
    public OvColor color;
    public OvRect box;
    public float letter_spacing;
    public float stroke_width;
    public OvColor stroke_color;
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvDrawTextShadowBuffer {
    public uint element_id;
    public OvMatrix matrix;
    public OvColor color;
    public float blur;
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvInsets {
    public int left, top, right, bottom;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvNineSlice {
    public uint repeat; // OvSliceRepeat
    public uint model;  // OvSliceModel
    public OvInsets slices;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvDrawImageBuffer {
    public uint element_id;
    public uint texture_id;
    public OvMatrix matrix;
    public OvRect destination; // y negated
    public OvRect source;
    public uint repeat;     // OvImageRepeat
    public uint attachment; // OvImageAttachment
    public OvNineSlice nine_slice;
    public OvColor tint;
    public OvRadii radii;
    public OvInsets border_widths;
    public OvElementTail element;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvScriptMemory {
    public long malloc_size, malloc_limit, memory_used_size;
    public long malloc_count, memory_used_count;
    public long atom_count, atom_size;
    public long str_count, str_size;
    public long obj_count, obj_size;
    public long prop_count, prop_size;
    public long shape_count, shape_size;
    public long js_func_count, js_func_size, js_func_code_size;
    public long js_func_pc2line_count, js_func_pc2line_size;
    public long c_func_count, array_count;
    public long fast_array_count, fast_array_elements;
    public long binary_object_count, binary_object_size;
}

// The window's record in host memory; OvGetWindowInfo gives its address, which stays the same.
[StructLayout(LayoutKind.Sequential)]
public struct OvWindowInfo {
    public OvScriptMemory script_memory;
    public uint worker_task_count;
    public uint asset_memory;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 16)] public byte[] padding_a;
    public IntPtr commands; // command_count pointers to OvCmdBufferItem
    public uint command_count;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 8)] public byte[] padding_b;
    public byte use_atlas;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 3)] public byte[] padding_c;
}

// ---- The host's callbacks (host_callbacks.h) ----

[StructLayout(LayoutKind.Sequential)]
public struct OvHostBuffer {
    public IntPtr data;
    public uint size;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvFontMetrics {
    public short height;
    public short baseline;
    public short descent;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 10)] public byte[] padding;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvCapabilities {
    public uint texture_formats;
    public byte paint_throttling;
    public byte letter_spacing;
    public byte text_shaping;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 2)] public byte[] padding_a;
    public byte premultiply;
    public byte premultiply_linear;
    public byte padding_b;
}

[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate IntPtr OvHostAlloc(uint size);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate void OvHostFree(IntPtr block);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate int OvLoadFileCallback(uint window_id, IntPtr url, ref OvHostBuffer buffer);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvUnloadFileCallback(uint window_id, IntPtr url, int token, ref OvHostBuffer buffer);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
[return: MarshalAs(UnmanagedType.U1)]
public delegate bool OvRequestLoad(uint window_id, uint loader_id, uint request_id, IntPtr url);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvLogMessage(int channel, int level, IntPtr text);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate int OvPointsToPixels(int points);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate void OvWindowText(uint window_id, IntPtr text);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate void OvText(IntPtr text);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate int OvCreateFont(uint window_id, IntPtr face, uint size, uint weight, uint decoration, uint italic,
                                 ref OvFontMetrics metrics);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate void OvDeleteFont(uint window_id, int font);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate float OvTextWidth(uint window_id, IntPtr text, uint length, uint hash, int font);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvCreateTexture(uint window_id, IntPtr name, uint texture_id, uint width, uint height, uint flags,
                                     uint format, IntPtr pixels, uint size);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvGetTextureSize(uint window_id, uint texture_id, IntPtr size);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvUpdateTexture(uint window_id, uint texture_id, uint flags, IntPtr pixels, int size);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvWindowTexture(uint window_id, uint texture_id);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate void OvWindowEvent(uint window_id);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvWindowSwitch(uint window_id, [MarshalAs(UnmanagedType.U1)] bool value);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
[return: MarshalAs(UnmanagedType.U1)]
public delegate bool OvShowInputMethod(uint window_id, uint keyboard_type, IntPtr text, IntPtr placeholder,
                                       uint selection_start, uint selection_end, ref OvRect input_rect);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
[return: MarshalAs(UnmanagedType.U1)]
public delegate bool OvWindowQuery(uint window_id);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvPageLoaded(uint window_id, IntPtr url, int code);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate long OvOpenUrl(uint window_id, IntPtr url);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate long OvWindowNotify(uint window_id);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate void OvWindowUnsigned(uint window_id, uint value);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate void OvWindowSigned(uint window_id, int value);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
[return: MarshalAs(UnmanagedType.U1)]
public delegate bool OvConfirm(uint window_id, IntPtr text);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate void OvWindowPoint(uint window_id, int x, int y);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
[return: MarshalAs(UnmanagedType.U1)]
public delegate bool OvIsExternalImage(uint window_id, IntPtr name, uint texture_id);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvMountAttachment(uint window_id, uint attachment_id, IntPtr name);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate float OvCharWidth(uint window_id, uint code_point, int font);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvScriptError(uint window_id, uint has_source, IntPtr text);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvQueryTextureFormats(ref OvCapabilities capabilities);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate IntPtr OvToDataUrl(uint window_id, uint render_target, IntPtr mime_type);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate void OvFreeDataUrl(uint window_id, uint render_target, IntPtr data_url);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate IntPtr OvGetClipboardText();
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
[return: MarshalAs(UnmanagedType.U1)]
public delegate bool OvRequestLoadSync(uint window_id, IntPtr url, uint loader_id, uint request_id);

// Every entry must be set except those marked optional; see host_callbacks.h for each contract.
[StructLayout(LayoutKind.Sequential)]
public struct OvHostCallbacks {
    public OvHostAlloc host_alloc;
    public OvHostFree host_free;
    public OvLoadFileCallback load_file;     // any thread
    public OvUnloadFileCallback unload_file; // any thread
    public OvRequestLoad request_load;
    public OvLogMessage log_message;         // any thread
    public OvPointsToPixels points_to_pixels;
    public OvWindowText external_message;
    public OvText rpc_post;
    public OvCreateFont create_font;
    public OvDeleteFont delete_font;
    public OvTextWidth text_width;
    public OvCreateTexture create_texture;
    public OvGetTextureSize get_texture_size; // writes width and height as two ints
    public OvUpdateTexture update_texture;
    public OvWindowTexture release_texture;
    public OvWindowEvent submit_frame;
    public OvWindowSwitch show_modal;
    public OvShowInputMethod show_input_method;
    public OvWindowQuery hide_input_method;
    public OvWindowText set_cursor;
    public OvWindowEvent script_created;
    public OvPageLoaded page_loaded;
    public OvOpenUrl open_url;
    public OvWindowNotify window_notify;
    public OvWindowUnsigned set_window_pass;
    public OvWindowSigned set_window_priority;
    public OvWindowEvent close_window;
    public OvWindowText alert;
    public OvConfirm confirm;
    public OvWindowPoint move_by;
    public OvWindowPoint move_to;
    public OvWindowPoint resize_by;
    public OvWindowPoint resize_to;
    public OvWindowPoint scroll_by;
    public OvWindowPoint scroll_to;
    public OvIsExternalImage is_external_image;  // optional
    public OvMountAttachment mount_attachment;   // optional
    public OvWindowTexture release_attachment;   // optional
    public OvCharWidth char_width;
    public OvScriptError script_error;           // optional
    public OvQueryTextureFormats query_texture_formats;
    public OvWindowEvent script_destroyed;
    public OvToDataUrl to_data_url;
    public OvFreeDataUrl free_data_url;
    public OvGetClipboardText get_clipboard_text;
    public OvText free_clipboard_text;
    public OvText set_clipboard_text;
    public OvRequestLoadSync request_load_sync;  // optional; any thread
}

// ---- Canvas drawing (vector_callbacks.h) ----

[StructLayout(LayoutKind.Sequential)]
public struct OvVectorVertex {
    public float x, y;
    public OvColor inner_color, outer_color;
    public float u, v;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvVectorPath {
    public int fill_first, fill_count;
    public int stroke_first, stroke_count;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvVectorBlend {
    public int source_color, destination_color, source_alpha, destination_alpha; // OvBlendFactor
}

[StructLayout(LayoutKind.Sequential)]
public struct OvVectorCall {
    public int kind; // OvVectorCallKind
    public int texture_id;
    public int is_text;
    public int path_first, path_count;
    public int vertex_first, vertex_count;
    public int uniform_offset;
    public OvVectorBlend blend;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvVectorUniforms {
    public int texture_id;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 16)] public float[] scissor_matrix;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 16)] public float[] paint_matrix;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)] public float[] inner_color;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)] public float[] outer_color;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 2)] public float[] scissor_extent;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 2)] public float[] scissor_scale;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 2)] public float[] paint_extent;
    public float radius, feather;
    public float stroke_multiplier, stroke_threshold;
    public int padding;
    public int shader;        // OvVectorShader
    public int gradient_kind; // OvGradientKind
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 6)] public float[] gradient_values;
    public int stop_count;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = OvConstants.MaxGradientStops)] public float[] stop_offsets;
    // MaxGradientStops colours of four
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = OvConstants.MaxGradientStops * 4)] public float[] stop_colors;
}

[StructLayout(LayoutKind.Sequential)]
public struct OvVectorTextParams {
    public float font_size, letter_spacing, blur;
    public int alignment;
    public int font;
    public float x, y;
    public float inverse_scale;
    public OvMatrix transform;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)] public float[] inner_color;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)] public float[] outer_color;
}

// The geometry of one canvas frame, which the flush callback receives. The five function pointers at its end
// are the host's own, as given to OvInitVG.
[StructLayout(LayoutKind.Sequential)]
public struct OvVectorBackend {
    public float viewport_width, viewport_height;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 12)] public byte[] padding_a;
    public int uniform_stride;
    public int flags;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)] public byte[] padding_b;
    public IntPtr calls;
    public int call_capacity, call_count;
    public IntPtr paths;
    public int path_capacity, path_count;
    public IntPtr vertices;
    public int vertex_capacity, vertex_count;
    public IntPtr uniforms;
    public int uniform_capacity, uniform_count;
    public IntPtr flush;
    public IntPtr create_texture;
    public IntPtr update_texture;
    public IntPtr delete_texture;
    public IntPtr texture_size;
}

[UnmanagedFunctionPointer(CallingConvention.Cdecl)] public delegate void OvVectorFlush(IntPtr backend);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate int OvVectorCreateTexture(IntPtr backend, int type, int width, int height, int flags, IntPtr pixels);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate int OvVectorUpdateTexture(IntPtr backend, int texture_id, int x, int y, int width, int height,
                                          IntPtr pixels);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate int OvVectorDeleteTexture(IntPtr backend, int texture_id);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate int OvVectorTextureSize(IntPtr backend, int texture_id, out int width, out int height);
[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
public delegate int OvVectorTextGeometry(IntPtr text, ulong length, ref OvVectorTextParams parameters,
                                         IntPtr vertices);

// ---- The exports (orvane.h) ----

// Call all of them on the thread that called OvInitPlugin. An OvWindow is an IntPtr.
public static class Native {
    public const string Library = "Orvane_Unity";
    const CallingConvention Cdecl = CallingConvention.Cdecl;
    const UnmanagedType Utf8 = UnmanagedType.LPUTF8Str;
    const UnmanagedType Bool = UnmanagedType.U1;

    [DllImport(Library, CallingConvention = Cdecl)] public static extern IntPtr OvGetVersion();
    [DllImport(Library, CallingConvention = Cdecl)] public static extern IntPtr OvGetUserAgent();
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvInitPlugin(ref OvHostCallbacks callbacks, [MarshalAs(Utf8)] string writable_path);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvShutdownPlugin();
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvTickPlugin(float dt);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvEnterBackground();
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvEnterForeground();
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvSetHttpCacheEnable([MarshalAs(Bool)] bool enable);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvUseSourceMap([MarshalAs(Bool)] bool enable);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvInitVG(OvVectorFlush flush, OvVectorCreateTexture create_texture,
                                       OvVectorUpdateTexture update_texture, OvVectorDeleteTexture delete_texture,
                                       OvVectorTextureSize texture_size, OvVectorTextGeometry text_geometry);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvInitVideoDelegate(IntPtr a, IntPtr b, IntPtr c, IntPtr d);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvFrameStart();
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvBeginProfile([MarshalAs(Utf8)] string name);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvEndProfile();

    [DllImport(Library, CallingConvention = Cdecl)] public static extern IntPtr OvCreateWindow(uint window_id);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvDestroyWindow(IntPtr window);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvSetResolution(IntPtr window, uint width, uint height);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvUpdateResolution(IntPtr window, uint width, uint height);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvSetScreenSize(IntPtr window, uint width, uint height);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvSetDefaultFont(IntPtr window, [MarshalAs(Utf8)] string name, uint size);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvInvalidateFontCharCache(IntPtr window);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvLoadUrl(IntPtr window, [MarshalAs(Utf8)] string url);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvLoadPageFromData(IntPtr window, byte[] data, int size, [MarshalAs(Utf8)] string url);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvUpdateWindow(IntPtr window, float dt);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvPaintWindow(IntPtr window);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvRepaint(IntPtr window);
    // The address of the window's OvWindowInfo, in memory from host_alloc.
    [DllImport(Library, CallingConvention = Cdecl)] public static extern IntPtr OvGetWindowInfo(IntPtr window);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvUpdateMemory(IntPtr window);

    // `vm` needs room for two pointers.
    [DllImport(Library, CallingConvention = Cdecl)]
    [return: MarshalAs(Bool)]
    public static extern bool OvGetWindowVM(IntPtr window, [Out] IntPtr[] vm);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvDoString(IntPtr window, [MarshalAs(Utf8)] string code, [MarshalAs(Utf8)] string name,
                                         [MarshalAs(Bool)] bool ignored);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvDoBuffer(IntPtr window, byte[] data, int length, [MarshalAs(Utf8)] string name,
                                         [MarshalAs(Bool)] bool ignored);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvSendMessage(IntPtr window, [MarshalAs(Utf8)] string message);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvOnRpcMessage(IntPtr window, [MarshalAs(Utf8)] string text);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvOnVelkorMessage(IntPtr window, [MarshalAs(Utf8)] string json);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvOnVelkorData(IntPtr window, byte[] json, int length);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvCreateScriptGlobal(IntPtr window, [MarshalAs(Utf8)] string name);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern float OvGetScriptGlobalNumber(IntPtr window, [MarshalAs(Utf8)] string objectName,
                                                       [MarshalAs(Utf8)] string property);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvSetScriptGlobalNumber(IntPtr window, [MarshalAs(Utf8)] string objectName,
                                                      [MarshalAs(Utf8)] string property, float value);
    // The text stays the engine's until the next OvUpdateWindow.
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern IntPtr OvGetScriptGlobalString(IntPtr window, [MarshalAs(Utf8)] string objectName,
                                                        [MarshalAs(Utf8)] string property);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvSetScriptGlobalString(IntPtr window, [MarshalAs(Utf8)] string objectName,
                                                      [MarshalAs(Utf8)] string property,
                                                      [MarshalAs(Utf8)] string value);
    [DllImport(Library, CallingConvention = Cdecl)]
    [return: MarshalAs(Bool)]
    public static extern bool OvGetScriptGlobalBoolean(IntPtr window, [MarshalAs(Utf8)] string objectName,
                                                       [MarshalAs(Utf8)] string property);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvSetScriptGlobalBoolean(IntPtr window, [MarshalAs(Utf8)] string objectName,
                                                       [MarshalAs(Utf8)] string property,
                                                       [MarshalAs(Bool)] bool value);

    [DllImport(Library, CallingConvention = Cdecl)]
    [return: MarshalAs(Bool)]
    public static extern bool OvOnMouseEvent(IntPtr window, int x, int y, int wheel_vertical, int wheel_horizontal,
                                             uint buttons, [MarshalAs(Bool)] bool down);
    [DllImport(Library, CallingConvention = Cdecl)]
    [return: MarshalAs(Bool)]
    public static extern bool OvOnTouchEvent(IntPtr window, int x, int y, uint touch_id, int phase);
    [DllImport(Library, CallingConvention = Cdecl)]
    [return: MarshalAs(Bool)]
    public static extern bool OvOnKeyEvent(IntPtr window, uint key_code, byte modifiers, [MarshalAs(Bool)] bool down);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern int OvOnKeyBoardInput(IntPtr window, [MarshalAs(Utf8)] string text,
                                               [MarshalAs(Bool)] bool commit, [MarshalAs(Bool)] bool is_final,
                                               [MarshalAs(Bool)] bool replace);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvOnGamepadConnected(int index, [MarshalAs(Utf8)] string id);
    [DllImport(Library, CallingConvention = Cdecl)] public static extern void OvOnGamepadDisconnected(int index);
    [DllImport(Library, CallingConvention = Cdecl)]
    [return: MarshalAs(Bool)]
    public static extern bool OvOnGamepadEvent(IntPtr window, uint button, uint gamepad_index, float value,
                                               [MarshalAs(Bool)] bool down);

    // Answers request_load with the bytes of `data`, or with an error: a non-zero error_code and, by the second
    // form, IntPtr.Zero for `data`.
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvDispatchCallback(uint loader_id, uint request_id, int error_code,
                                                 ref OvHostBuffer data);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvDispatchCallback(uint loader_id, uint request_id, int error_code, IntPtr data);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvOnSlotAttachmentMounted(IntPtr window, int attachment_id,
                                                        [MarshalAs(Bool)] bool mounted);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern uint OvGetAttachmentHandleById(IntPtr window, [MarshalAs(Utf8)] string element_id);
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern void OvConfirmExternalImage(uint window_id, [MarshalAs(Utf8)] string url, IntPtr ignored,
                                                     [MarshalAs(Bool)] bool ok);
    // Give buffer.data to OvUnloadFile.
    [DllImport(Library, CallingConvention = Cdecl)]
    public static extern int OvLoadFile([MarshalAs(Utf8)] string path, out OvHostBuffer buffer);
    [DllImport(Library, CallingConvention = Cdecl)]
    [return: MarshalAs(Bool)]
    public static extern bool OvUnloadFile(IntPtr data);
}

public static class Text {
    // A NUL-terminated UTF-8 text of the engine's, or null.
    public static string FromUtf8(IntPtr text) {
        if (text == IntPtr.Zero) return null;
        int length = 0;
        while (Marshal.ReadByte(text, length) != 0) ++length;
        return FromUtf8(text, length);
    }

    public static string FromUtf8(IntPtr text, int length) {
        if (text == IntPtr.Zero || length == 0) return text == IntPtr.Zero ? null : "";
        var bytes = new byte[length];
        Marshal.Copy(text, bytes, 0, length);
        return Encoding.UTF8.GetString(bytes);
    }
}

}  // namespace Orvane
