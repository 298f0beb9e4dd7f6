/*
 * Sets up audio as one kind of media element: the constructor hands H5ElementMedia a shared
 * description of the player mode, the accepted types and the message callback. Player messages
 * reach a free function with a tag, which leads through the map of audio players back to the
 * element.
 */
#include "core/html/media/H5ElementAudio.h"

namespace orvane {
namespace {

constexpr std::string_view kAudioTypes[] = {"audio/mpeg", "audio/ogg", "audio/wav"};

int32_t g_audio_log_level = 6;
MediaTagMap g_audio_players;

void on_audio_message(int32_t code, int32_t arg1, int32_t, const char* text, int32_t tag) {
    // The audio kind has no cache.
    if (code == H5_VIDEO_MSG_CACHE_OPENED) return;
    // A message whose tag finds no element is dropped.
    if (H5ElementMedia* element = H5ElementMedia::find_player(g_audio_players, tag)) {
        element->on_player_message(code, arg1, text);
    }
}

// Defined after the log level and the player map that it is built from, since globals of one
// source file are initialized in the order of their definitions.
const MediaKind kAudioKind{.player_kind = H5_VIDEO_KIND_AUDIO,
                           .play_mode = H5_VIDEO_MODE_AUDIO,
                           .log_level = g_audio_log_level,
                           .players = g_audio_players,
                           .on_frame = nullptr,
                           .on_message = &on_audio_message,
                           .playable_types = kAudioTypes,
                           .is_video = false};

}  // namespace

OV_BIND_CLASS(H5ElementAudio, H5ElementTag, "H5ElementAudio") {
    bind_media_members(members);
}

H5ElementAudio::H5ElementAudio(H5Document* document) : H5ElementMedia(document, kAudioKind) {
    add_kind(kKindBit);
}

}  // namespace orvane
