// A host in C#, built on Orvane.cs alone: it loads menu.html, serving it from a queue as a game serves its
// packs, runs frames until the page says that it is ready, finds the "play" button in the draw records, clicks
// it and waits for the page's answer. In a game the same calls go into a MonoBehaviour's Start, Update and
// OnDestroy, and the records into meshes.
//
// Usage: mono Program.exe [page] (by default menu.html beside the program). Exits with 0 when all went well.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.InteropServices;
using AOT;
using Orvane;

static class Program {
    const uint WindowId = 1;
    const int Width = 800, Height = 600;
    const float FrameSeconds = 1f / 60;

    static IntPtr window;
    static readonly List<string> messages = new List<string>();
    static readonly List<string> texts = new List<string>();
    static OvPoint? playCentre;
    static int errors, liveBlocks, liveFonts;
    static int lastFont, lastTexture;
    static readonly Dictionary<int, uint> fontSizes = new Dictionary<int, uint>();

    // The loads that RequestLoad accepted, answered between frames.
    struct Request {
        public uint loader, request;
        public string path;
    }
    static List<Request> requests = new List<Request>();

    static readonly int commandsOffset = (int)Marshal.OffsetOf<OvWindowInfo>("commands");
    static readonly int commandCountOffset = (int)Marshal.OffsetOf<OvWindowInfo>("command_count");

    // The engine keeps the table's function pointers, so the delegates must outlive the plug-in.
    static OvHostCallbacks callbacks;
    static readonly OvVectorFlush vectorFlush = VectorFlush;
    static readonly OvVectorCreateTexture vectorCreate = VectorCreateTexture;
    static readonly OvVectorUpdateTexture vectorUpdate = VectorUpdateTexture;
    static readonly OvVectorDeleteTexture vectorDelete = VectorDeleteTexture;
    static readonly OvVectorTextureSize vectorSize = VectorTextureSize;
    static readonly OvVectorTextGeometry vectorText = VectorTextGeometry;

    static int Main(string[] arguments) {
        string page = arguments.Length > 0 ? arguments[0]
                                           : Path.Combine(AppDomain.CurrentDomain.BaseDirectory, "menu.html");
        Console.WriteLine("Orvane " + Text.FromUtf8(Native.OvGetVersion()));

        callbacks = MakeCallbacks();
        Native.OvInitPlugin(ref callbacks, AppDomain.CurrentDomain.BaseDirectory); // caches go there
        Native.OvInitVG(vectorFlush, vectorCreate, vectorUpdate, vectorDelete, vectorSize, vectorText);

        window = Native.OvCreateWindow(WindowId);
        Native.OvSetResolution(window, Width, Height);
        Native.OvSetDefaultFont(window, "sans-serif", 16);
        Native.OvLoadUrl(window, Path.GetFullPath(page));

        bool ok = RunUntil("ready Mären") && playCentre.HasValue;
        if (ok) {
            int x = (int)playCentre.Value.x, y = (int)playCentre.Value.y;
            Console.WriteLine("clicking at " + x + ", " + y);
            Native.OvOnMouseEvent(window, x, y, 0, 0, 0, false);
            Native.OvOnMouseEvent(window, x, y, 0, 0, OvConstants.ButtonPrimary, true);
            Native.OvOnMouseEvent(window, x, y, 0, 0, OvConstants.ButtonPrimary, false);
            ok = RunUntil("clicked play");
        }
        if (ok) {
            Native.OvSendMessage(window, "hello");
            ok = RunUntil("echo hello");
        }
        ok &= texts.Contains("Play");

        Native.OvDestroyWindow(window);
        Native.OvShutdownPlugin();
        Console.WriteLine("blocks not returned: " + liveBlocks + ", fonts not deleted: " + liveFonts);
        ok &= errors == 0 && liveBlocks == 0;
        Console.WriteLine(ok ? "ok" : "failed");
        return ok ? 0 : 1;
    }

    // Runs frames until the page sends `message`, for at most ten seconds.
    static bool RunUntil(string message) {
        var clock = Stopwatch.StartNew();
        while (!messages.Contains(message)) {
            if (clock.Elapsed.TotalSeconds > 10) {
                Console.WriteLine("no message \"" + message + "\"");
                return false;
            }
            AnswerRequests();
            Native.OvTickPlugin(FrameSeconds);
            Native.OvUpdateWindow(window, FrameSeconds);
            Native.OvPaintWindow(window);
            System.Threading.Thread.Sleep(1);
        }
        return true;
    }

    // Before each OvTickPlugin. The list is taken out before the answers go, as any list that callbacks fill
    // must be; what an answer sets off comes in the next tick and adds nothing to it meanwhile.
    static void AnswerRequests() {
        List<Request> taken = requests;
        requests = new List<Request>();
        foreach (Request asked in taken) {
            byte[] bytes = null;
            try {
                bytes = File.ReadAllBytes(asked.path);
            } catch (IOException) {
            } catch (UnauthorizedAccessException) {
            }
            if (bytes == null) {
                Native.OvDispatchCallback(asked.loader, asked.request, 404, IntPtr.Zero);
                continue;
            }
            // The engine copies the bytes before the call returns.
            GCHandle pinned = GCHandle.Alloc(bytes, GCHandleType.Pinned);
            try {
                var buffer = new OvHostBuffer { data = pinned.AddrOfPinnedObject(), size = (uint)bytes.Length };
                Native.OvDispatchCallback(asked.loader, asked.request, 0, ref buffer);
            } finally {
                pinned.Free();
            }
        }
    }

    // The file that a page's address names, or null: the page comes as the absolute path given to OvLoadUrl,
    // and what it links as "file://" addresses.
    static string PathOf(string url) {
        if (url.StartsWith("file://")) return new Uri(url).LocalPath;
        return Path.IsPathRooted(url) ? url : null;
    }

    // ---- The frame ----

    static OvMatrix Unflip(OvMatrix m) {
        m.b = -m.b;
        m.c = -m.c;
        m.f = -m.f;
        return m;
    }

    // first after second
    static OvMatrix Multiply(OvMatrix first, OvMatrix second) {
        return new OvMatrix {
            a = first.a * second.a + first.c * second.b, b = first.b * second.a + first.d * second.b,
            c = first.a * second.c + first.c * second.d, d = first.b * second.c + first.d * second.d,
            e = first.a * second.e + first.c * second.f + first.e, f = first.b * second.e + first.d * second.f + first.f
        };
    }

    static OvPoint Apply(OvMatrix m, float x, float y) {
        return new OvPoint { x = m.a * x + m.c * y + m.e, y = m.b * x + m.d * y + m.f };
    }

    static readonly OvMatrix Identity = new OvMatrix { a = 1, d = 1 };

    // The records are the engine's and valid only here: read what is needed now.
    static void ReadFrame(IntPtr info) {
        IntPtr commands = Marshal.ReadIntPtr(info, commandsOffset);
        int count = Marshal.ReadInt32(info, commandCountOffset);
        // From each open frame of reference to the page.
        var frames = new Stack<OvMatrix>();
        frames.Push(Identity);
        texts.Clear();
        for (int i = 0; i < count; ++i) {
            var item = Marshal.PtrToStructure<OvCmdBufferItem>(Marshal.ReadIntPtr(commands, i * IntPtr.Size));
            switch ((OvCommandType)item.type) {
                case OvCommandType.PushGroup:
                case OvCommandType.PushLayer:
                    frames.Push(Marshal.PtrToStructure<OvPushGroupBuffer>(item.record).page_matrix);
                    break;
                case OvCommandType.PushClip:
                    frames.Push(Marshal.PtrToStructure<OvPushClipBuffer>(item.record).page_matrix);
                    break;
                case OvCommandType.PushSlot:
                    var slot = Marshal.PtrToStructure<OvPushSlotCmd>(item.record);
                    frames.Push(Multiply(frames.Peek(), Unflip(slot.matrix)));
                    break;
                case OvCommandType.PopGroup:
                case OvCommandType.PopLayer:
                case OvCommandType.PopClip:
                case OvCommandType.PopSlot:
                    frames.Pop();
                    break;
                case OvCommandType.Rect: {
                    var rect = Marshal.PtrToStructure<OvDrawRectBuffer>(item.record);
                    if (Text.FromUtf8(rect.element.id) != "play") break;
                    OvMatrix toPage = Multiply(frames.Peek(), Unflip(rect.matrix));
                    playCentre = Apply(toPage, rect.rect.x + rect.rect.width / 2, -rect.rect.y + rect.rect.height / 2);
                    break;
                }
                case OvCommandType.Text: {
                    var text = Marshal.PtrToStructure<OvDrawTextBuffer>(item.record);
                    texts.Add(Text.FromUtf8(text.text, (int)text.text_length));
                    break;
                }
            }
        }
    }

    // ---- The callbacks: static, as IL2CPP needs them ----

    // An exception must not leave a callback: it would unwind through the engine, which ends the process.
    // Each callback's body runs inside Guard, or a try of its own where it has ref parameters, which a lambda
    // cannot take; what it throws is logged and counted as an error. The empty ones cannot throw.
    static void Guard(Action body) {
        try {
            body();
        } catch (Exception e) {
            Report(e);
        }
    }

    static T Guard<T>(Func<T> body, T fallback) {
        try {
            return body();
        } catch (Exception e) {
            Report(e);
            return fallback;
        }
    }

    static void Report(Exception e) {
        System.Threading.Interlocked.Increment(ref errors);
        Console.Error.WriteLine("a callback threw " + e);
    }

    // Every entry that must be set, and of the optional ones log_message alone: without it the engine's
    // warnings and errors would go nowhere. The others stay null.
    static OvHostCallbacks MakeCallbacks() {
        return new OvHostCallbacks {
            host_alloc = HostAlloc, host_free = HostFree,
            load_file = LoadFile, unload_file = UnloadFile, request_load = RequestLoad,
            log_message = LogMessage, points_to_pixels = PointsToPixels,
            external_message = ExternalMessage, rpc_post = Ignore,
            create_font = CreateFont, delete_font = DeleteFont, text_width = TextWidth, char_width = CharWidth,
            create_texture = CreateTexture, get_texture_size = GetTextureSize, update_texture = UpdateTexture,
            release_texture = IgnoreTexture, submit_frame = SubmitFrame, show_modal = IgnoreSwitch,
            show_input_method = ShowInputMethod, hide_input_method = HideInputMethod, set_cursor = IgnoreText,
            script_created = ScriptCreated, page_loaded = PageLoaded, open_url = OpenUrl,
            set_window_pass = IgnoreUnsigned, set_window_priority = IgnoreSigned,
            close_window = IgnoreWindow, alert = IgnoreText, confirm = Confirm, move_by = IgnorePoint,
            move_to = IgnorePoint, resize_by = IgnorePoint, resize_to = IgnorePoint, scroll_by = IgnorePoint,
            scroll_to = IgnorePoint, query_texture_formats = QueryTextureFormats, script_destroyed = IgnoreWindow,
            to_data_url = ToDataUrl, free_data_url = FreeDataUrl, get_clipboard_text = GetClipboardText,
            free_clipboard_text = Ignore, set_clipboard_text = Ignore
        };
    }

    [MonoPInvokeCallback(typeof(OvHostAlloc))]
    static IntPtr HostAlloc(uint size) {
        return Guard(() => {
            ++liveBlocks;
            return Marshal.AllocHGlobal((int)size); // malloc's alignment, which is at least 8
        }, IntPtr.Zero);
    }

    [MonoPInvokeCallback(typeof(OvHostFree))]
    static void HostFree(IntPtr block) {
        Guard(() => {
            --liveBlocks;
            Marshal.FreeHGlobal(block);
        });
    }

    // Worker threads. A game would serve its packed assets here; leaving the buffer empty leaves the URL to
    // the file system. The result only comes back as the token of UnloadFile.
    [MonoPInvokeCallback(typeof(OvLoadFileCallback))]
    static int LoadFile(uint window_id, IntPtr url, ref OvHostBuffer buffer) { return 0; }

    [MonoPInvokeCallback(typeof(OvUnloadFileCallback))]
    static void UnloadFile(uint window_id, IntPtr url, int token, ref OvHostBuffer buffer) {}

    // A game serves its packs here; this host serves files. False leaves the load to load_file and the file
    // system. True promises one answer with the same ids, which AnswerRequests gives after the frame:
    // OvDispatchCallback with the bytes in an OvHostBuffer, or, for a failure, with a non-zero error code and
    // IntPtr.Zero.
    [MonoPInvokeCallback(typeof(OvRequestLoad))]
    static bool RequestLoad(uint window_id, uint loader_id, uint request_id, IntPtr url) {
        return Guard(() => {
            string path = PathOf(Text.FromUtf8(url));
            if (path == null || !File.Exists(path)) return false;
            requests.Add(new Request { loader = loader_id, request = request_id, path = path });
            return true;
        }, false);
    }

    // Any thread.
    [MonoPInvokeCallback(typeof(OvLogMessage))]
    static void LogMessage(int channel, int level, IntPtr text) {
        Guard(() => {
            if (level < (int)OvLogLevel.Warning) return;
            if (level == (int)OvLogLevel.Error) System.Threading.Interlocked.Increment(ref errors);
            Console.Error.WriteLine((OvLogLevel)level + ": " + Text.FromUtf8(text));
        });
    }

    [MonoPInvokeCallback(typeof(OvPointsToPixels))]
    static int PointsToPixels(int points) { return points * 96 / 72; }

    [MonoPInvokeCallback(typeof(OvWindowText))]
    static void ExternalMessage(uint window_id, IntPtr text) {
        Guard(() => {
            string message = Text.FromUtf8(text);
            Console.WriteLine("page: " + message);
            messages.Add(message);
        });
    }

    [MonoPInvokeCallback(typeof(OvWindowEvent))]
    static void ScriptCreated(uint window_id) {
        // Before the page's own scripts: the time to give it globals.
        Guard(() => {
            Native.OvCreateScriptGlobal(window, "game");
            Native.OvSetScriptGlobalString(window, "game", "player", "Mären");
        });
    }

    // Before the page's sheets and scripts have arrived: too early to talk to it.
    [MonoPInvokeCallback(typeof(OvPageLoaded))]
    static void PageLoaded(uint window_id, IntPtr url, int code) {
        Guard(() => {
            Console.WriteLine("page_loaded " + code + " " + Text.FromUtf8(url));
            if (code != 0) ++errors;
        });
    }

    [MonoPInvokeCallback(typeof(OvWindowEvent))]
    static void SubmitFrame(uint window_id) {
        Guard(() => ReadFrame(Native.OvGetWindowInfo(window)));
    }

    // Fonts: a fixed advance of half the size stands in for the game's font system.
    [MonoPInvokeCallback(typeof(OvCreateFont))]
    static int CreateFont(uint window_id, IntPtr face, uint size, uint weight, uint decoration, uint italic,
                          ref OvFontMetrics metrics) {
        try {
            metrics.height = (short)(size * 5 / 4);
            metrics.baseline = (short)size;
            metrics.descent = (short)(size / 4);
            fontSizes[++lastFont] = size;
            ++liveFonts;
            return lastFont;
        } catch (Exception e) {
            Report(e);
            return 0;
        }
    }

    [MonoPInvokeCallback(typeof(OvDeleteFont))]
    static void DeleteFont(uint window_id, int font) {
        Guard(() => {
            fontSizes.Remove(font);
            --liveFonts;
        });
    }

    [MonoPInvokeCallback(typeof(OvCharWidth))]
    static float CharWidth(uint window_id, uint code_point, int font) {
        return Guard(() => {
            uint size;
            return fontSizes.TryGetValue(font, out size) ? size / 2f : 0;
        }, 0f);
    }

    [MonoPInvokeCallback(typeof(OvTextWidth))]
    static float TextWidth(uint window_id, IntPtr text, uint length, uint hash, int font) {
        return Guard(() => {
            string line = Text.FromUtf8(text, (int)length) ?? "";
            return line.Length * CharWidth(window_id, 0, font);
        }, 0f);
    }

    // Textures: this host draws nothing, so it keeps none.
    [MonoPInvokeCallback(typeof(OvCreateTexture))]
    static void CreateTexture(uint window_id, IntPtr name, uint texture_id, uint width, uint height, uint flags,
                              uint format, IntPtr pixels, uint size) {}

    [MonoPInvokeCallback(typeof(OvGetTextureSize))]
    static void GetTextureSize(uint window_id, uint texture_id, IntPtr size) {
        Guard(() => {
            Marshal.WriteInt32(size, 0, 0);
            Marshal.WriteInt32(size, 4, 0);
        });
    }

    [MonoPInvokeCallback(typeof(OvUpdateTexture))]
    static void UpdateTexture(uint window_id, uint texture_id, uint flags, IntPtr pixels, int size) {}

    [MonoPInvokeCallback(typeof(OvQueryTextureFormats))]
    static void QueryTextureFormats(ref OvCapabilities capabilities) {
        try {
            capabilities.texture_formats = 1u << (int)OvTextureFormat.Rgba8;
        } catch (Exception e) {
            Report(e);
        }
    }

    [MonoPInvokeCallback(typeof(OvShowInputMethod))]
    static bool ShowInputMethod(uint window_id, uint keyboard_type, IntPtr text, IntPtr placeholder,
                                uint selection_start, uint selection_end, ref OvRect input_rect) { return false; }

    [MonoPInvokeCallback(typeof(OvWindowQuery))]
    static bool HideInputMethod(uint window_id) { return true; }

    [MonoPInvokeCallback(typeof(OvOpenUrl))]
    static long OpenUrl(uint window_id, IntPtr url) { return 0; }

    [MonoPInvokeCallback(typeof(OvConfirm))]
    static bool Confirm(uint window_id, IntPtr text) { return false; }

    [MonoPInvokeCallback(typeof(OvToDataUrl))]
    static IntPtr ToDataUrl(uint window_id, uint render_target, IntPtr mime_type) { return IntPtr.Zero; }

    [MonoPInvokeCallback(typeof(OvFreeDataUrl))]
    static void FreeDataUrl(uint window_id, uint render_target, IntPtr data_url) {}

    [MonoPInvokeCallback(typeof(OvGetClipboardText))]
    static IntPtr GetClipboardText() { return IntPtr.Zero; }

    [MonoPInvokeCallback(typeof(OvText))]
    static void Ignore(IntPtr text) {}
    [MonoPInvokeCallback(typeof(OvWindowText))]
    static void IgnoreText(uint window_id, IntPtr text) {}
    [MonoPInvokeCallback(typeof(OvWindowEvent))]
    static void IgnoreWindow(uint window_id) {}
    [MonoPInvokeCallback(typeof(OvWindowTexture))]
    static void IgnoreTexture(uint window_id, uint texture_id) {}
    [MonoPInvokeCallback(typeof(OvWindowSwitch))]
    static void IgnoreSwitch(uint window_id, bool value) {}
    [MonoPInvokeCallback(typeof(OvWindowUnsigned))]
    static void IgnoreUnsigned(uint window_id, uint value) {}
    [MonoPInvokeCallback(typeof(OvWindowSigned))]
    static void IgnoreSigned(uint window_id, int value) {}
    [MonoPInvokeCallback(typeof(OvWindowPoint))]
    static void IgnorePoint(uint window_id, int x, int y) {}

    // Canvas drawing: the triangles would go to the game's renderer here.
    [MonoPInvokeCallback(typeof(OvVectorFlush))]
    static void VectorFlush(IntPtr backend) {}

    [MonoPInvokeCallback(typeof(OvVectorCreateTexture))]
    static int VectorCreateTexture(IntPtr backend, int type, int width, int height, int flags, IntPtr pixels) {
        return Guard(() => ++lastTexture, 0);
    }

    [MonoPInvokeCallback(typeof(OvVectorUpdateTexture))]
    static int VectorUpdateTexture(IntPtr backend, int texture_id, int x, int y, int width, int height,
                                   IntPtr pixels) { return 1; }

    [MonoPInvokeCallback(typeof(OvVectorDeleteTexture))]
    static int VectorDeleteTexture(IntPtr backend, int texture_id) { return 1; }

    [MonoPInvokeCallback(typeof(OvVectorTextureSize))]
    static int VectorTextureSize(IntPtr backend, int texture_id, out int width, out int height) {
        width = height = 0;
        return 0;
    }

    [MonoPInvokeCallback(typeof(OvVectorTextGeometry))]
    static int VectorTextGeometry(IntPtr text, ulong length, ref OvVectorTextParams parameters, IntPtr vertices) {
        return 0;
    }
}
