/* The video-player module: a dynamic library beside the plug-in, named OrvVideo, that plays the sources of
 * the video and audio elements. A game may bring its own; the engine looks up these 24 entries by name and
 * drives the module through them, on the host's thread only.
 *
 * A player is named by a tag; a negative tag means none. Texts are NUL-terminated UTF-8 that stay the
 * caller's and are good only during the call. Positions and durations are milliseconds.
 *
 * The module calls both callbacks on the host's thread, inside one of the engine's calls into it; the engine
 * expects them inside h5_video_update. A callback may call back into the module, and may stop the player it
 * speaks for. */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __ELF__
#define OV_VIDEO_API __attribute__((visibility("default")))
#else
#define OV_VIDEO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One decoded picture of `width` by `height` pixels, rows one after another, four bytes a pixel in the order
 * red, green, blue, alpha. The buffer stays the module's. */
typedef void (*h5_video_frame_callback)(int32_t width, int32_t height, const uint8_t* pixels, int32_t tag);
/* A player's message; `text` may be null. The codes are those below. */
typedef void (*h5_video_message_callback)(int32_t code, int32_t arg1, int32_t arg2, const char* text,
                                          int32_t tag);

enum {
    H5_VIDEO_MSG_ERROR = 100,           /* playback failed */
    H5_VIDEO_MSG_PREPARED = 200,        /* the source is open: the duration is known */
    H5_VIDEO_MSG_COMPLETED = 300,       /* the end was reached, and the player does not loop */
    H5_VIDEO_MSG_LOADING = 407,         /* opening has started */
    H5_VIDEO_MSG_CACHE_OPENED = 420,    /* the on-disk cache is in use */
    H5_VIDEO_MSG_WAITING = 500,         /* the clock runs ahead of what is decoded */
    H5_VIDEO_MSG_PLAYING = 501,         /* the clock runs */
    H5_VIDEO_MSG_SEEK_COMPLETE = 600,   /* the first picture after a seek is ready */
    H5_VIDEO_MSG_OPEN_URL_ERROR = 1020, /* the source could not be opened: arg1 is the reason's code */
};

/* The kinds that h5_video_init registers callbacks for, and the modes of h5_video_play. */
enum { H5_VIDEO_KIND_VIDEO = 1, H5_VIDEO_KIND_AUDIO = 2 };
enum { H5_VIDEO_MODE_VIDEO = 0, H5_VIDEO_MODE_AUDIO = 1 };

/* Registers the callbacks of a kind; called once for every element that is set up. The frame callback of
 * the audio kind is null. */
OV_VIDEO_API void h5_video_init(h5_video_frame_callback frame, h5_video_message_callback message,
                                int32_t kind);
/* The same, for hosts that set a module up themselves. */
OV_VIDEO_API void h5_video_init2(h5_video_frame_callback frame, h5_video_message_callback message,
                                 int32_t kind);
/* 3 debug, 4 info, 5 warnings, 6 and above errors only. */
OV_VIDEO_API void h5_video_set_log_level(int32_t level);
/* A named setting of the module; unknown names are ignored. */
OV_VIDEO_API void h5_video_set_option(const char* name, const char* value);
/* Opens `url` and returns the new player's tag, or a negative number. Mode 0 plays pictures and sound's
 * timeline, mode 1 only the timeline. */
OV_VIDEO_API int32_t h5_video_play(const char* url, bool loop, int32_t mode);
/* Delivers what is due for the player: its messages, then its picture for the present time. */
OV_VIDEO_API void h5_video_update(int32_t tag);
OV_VIDEO_API void h5_video_pause(int32_t tag);
OV_VIDEO_API void h5_video_resume(int32_t tag);
OV_VIDEO_API void h5_video_seek(int32_t position, int32_t tag);
/* Ends the player; its tag is free again. */
OV_VIDEO_API void h5_video_stop(int32_t tag);
/* 0 until the source is open. */
OV_VIDEO_API int32_t h5_video_get_duration(int32_t tag);
OV_VIDEO_API int32_t h5_video_get_position(int32_t tag);
OV_VIDEO_API void h5_video_set_rate(float rate, int32_t tag);
/* Called once for every element that goes, after its player was stopped. h5_video_init comes again at every
 * insertion of an element, so the two calls do not pair up; players are ended only by h5_video_stop. */
OV_VIDEO_API void h5_video_destroy(void);
/* How many players may exist at once. */
OV_VIDEO_API int32_t h5_video_max_count(void);
/* In percent. */
OV_VIDEO_API void h5_video_set_volume(int32_t volume, int32_t tag);
OV_VIDEO_API void h5_video_hardware_decodec(bool enable);
OV_VIDEO_API const char* h5_video_get_version(void);
/* The host's file delegate, handed on unchanged by the engine. */
OV_VIDEO_API void h5_video_set_file_delegate(void* a, void* b, void* c, void* d);
/* With false, the next player that starts waits, paused, once it is prepared. */
OV_VIDEO_API void h5_video_set_autoplay(bool enable);
/* For the player that is about to start under `tag`, or -1 for the next one. */
OV_VIDEO_API void h5_video_enable_cache(bool enable, const char* folder, int32_t tag);
/* With true, h5_video_stop returns before the player's thread has ended. */
OV_VIDEO_API void h5_video_set_stop_asyn(bool enable);
/* h5_video_play under a tag from h5_video_get_unuse_tag; returns that tag, or a negative number. */
OV_VIDEO_API int32_t h5_video_play_with_tag(const char* url, bool loop, int32_t mode, int32_t tag);
/* A tag that no player has, or a negative number when all are taken. */
OV_VIDEO_API int32_t h5_video_get_unuse_tag(void);

#ifdef __cplusplus
}
#endif
