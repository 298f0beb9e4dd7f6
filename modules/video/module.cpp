// The module's entries. Everything here runs on the host's thread; only the players' decoding threads run
// elsewhere.
#include <orvane/video_module.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include "Player.h"

namespace orvideo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kMaxPlayers = 16;
// How long stops wait for their players' threads to close their sources, all stops of a period together: far
// longer than ending a decoding call takes, and short enough that threads stuck in calls that no stop reaches
// cost the game a few frames, however many are stopped at once. A thread that a stop has not seen end is
// left to itself.
constexpr auto kStopWait = std::chrono::milliseconds(250);
constexpr auto kStopPeriod = std::chrono::seconds(1);
// Stopped players whose threads still run, past which a new player is refused rather than start a thread that
// may be stuck as well.
constexpr size_t kMaxLeftAlone = 4;
// Sources that the engine marks for the host's file delegate; the module opens what follows the mark.
constexpr std::string_view kDelegateScheme = "ijksegment:orvane:";

struct State {
    // Indexed by kind: 1 video, 2 audio.
    std::array<Callbacks, 3> callbacks{};
    std::map<int32_t, std::shared_ptr<Player>> players;
    bool autoplay = true;
    bool stop_without_waiting = false;
    bool hardware_decoding = true;
    std::array<void*, 4> file_delegate{};
    int32_t log_level = 6;
    // Stopped players that their stop did not see end. `stuck` is set when the stop waited in vain or could
    // not wait; a stop without waiting counts once its thread has run on for kStopWait.
    struct LeftAlone {
        std::shared_ptr<Player> player;
        Clock::time_point since;
        bool stuck = false;
    };
    std::vector<LeftAlone> left_alone;
    Clock::time_point period_start;
    Clock::duration waited{};  // by the stops of the present period
};

State& state() {
    static State* instance = new State;  // never destroyed: players may still be ending at exit
    return *instance;
}

bool is_running(const Player* player) {
    const auto found = state().players.find(player->tag());
    return found != state().players.end() && found->second.get() == player;
}

Player* find(int32_t tag) {
    const auto found = state().players.find(tag);
    return found == state().players.end() ? nullptr : found->second.get();
}

int free_tag() {
    for (int32_t tag = 0; tag < kMaxPlayers; ++tag) {
        if (!state().players.contains(tag)) return tag;
    }
    return -1;
}

// Forgets the stopped players that have ended, and counts those that are taken as stuck.
size_t stuck_players() {
    std::vector<State::LeftAlone>& left_alone = state().left_alone;
    std::erase_if(left_alone, [](const State::LeftAlone& entry) {
        return entry.player->wait_for_end(std::chrono::milliseconds(0));
    });
    const Clock::time_point now = Clock::now();
    return static_cast<size_t>(std::count_if(left_alone.begin(), left_alone.end(), [&](const auto& entry) {
        return entry.stuck || now - entry.since >= kStopWait;
    }));
}

int32_t start(const char* url, bool loop, int32_t mode, int32_t tag) {
    if (tag < 0 || tag >= kMaxPlayers || state().players.contains(tag)) return -1;
    std::string source = url ? url : "";
    if (source.starts_with(kDelegateScheme)) source.erase(0, kDelegateScheme.size());
    const bool start_paused = !std::exchange(state().autoplay, true);
    const bool pictures = mode != H5_VIDEO_MODE_AUDIO;
    if (const size_t stuck = stuck_players(); stuck >= kMaxLeftAlone) {
        std::fprintf(stderr, "video: %zu stopped players have not ended; a new player (tag %d) is refused\n",
                     stuck, tag);
        state().players[tag] =
            Player::refuse(tag, pictures, AVERROR(EAGAIN), "Too many players still ending");
        return tag;
    }
    state().players[tag] = Player::start(tag, std::move(source), loop, pictures, start_paused);
    return tag;
}

// Asks a stopped player's thread to end, and waits for it out of what is left of the period's budget.
void stop(std::shared_ptr<Player> player) {
    player->cancel();
    State& current = state();
    const Clock::time_point now = Clock::now();
    if (current.stop_without_waiting) {
        current.left_alone.push_back({std::move(player), now, false});
        return;
    }
    if (now - current.period_start >= kStopPeriod) {
        current.period_start = now;
        current.waited = {};
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kStopWait - current.waited);
    const bool ended = left.count() > 0 && player->wait_for_end(left);
    current.waited += Clock::now() - now;
    if (!ended) current.left_alone.push_back({std::move(player), now, true});
}

}  // namespace
}  // namespace orvideo

using orvideo::find;
using orvideo::state;

extern "C" {

OV_VIDEO_API void h5_video_init(h5_video_frame_callback frame, h5_video_message_callback message,
                                int32_t kind) {
    if (kind == H5_VIDEO_KIND_VIDEO || kind == H5_VIDEO_KIND_AUDIO)
        state().callbacks[kind] = {frame, message};
}

OV_VIDEO_API void h5_video_init2(h5_video_frame_callback frame, h5_video_message_callback message,
                                 int32_t kind) {
    h5_video_init(frame, message, kind);
}

OV_VIDEO_API void h5_video_set_log_level(int32_t level) {
    state().log_level = level;
    av_log_set_level(level <= 3   ? AV_LOG_DEBUG
                     : level == 4 ? AV_LOG_INFO
                     : level == 5 ? AV_LOG_WARNING
                                  : AV_LOG_FATAL);
}

OV_VIDEO_API void h5_video_set_option(const char*, const char*) {}

OV_VIDEO_API int32_t h5_video_play(const char* url, bool loop, int32_t mode) {
    return orvideo::start(url, loop, mode, orvideo::free_tag());
}

OV_VIDEO_API int32_t h5_video_play_with_tag(const char* url, bool loop, int32_t mode, int32_t tag) {
    return orvideo::start(url, loop, mode, tag);
}

OV_VIDEO_API int32_t h5_video_get_unuse_tag(void) {
    return orvideo::free_tag();
}

OV_VIDEO_API void h5_video_update(int32_t tag) {
    const auto found = state().players.find(tag);
    if (found == state().players.end()) return;
    // A callback may stop the player, which then ends once this call is done with it.
    const std::shared_ptr<orvideo::Player> player = found->second;
    const int kind = player->pictures() ? H5_VIDEO_KIND_VIDEO : H5_VIDEO_KIND_AUDIO;
    player->update(state().callbacks[kind], &orvideo::is_running);
}

OV_VIDEO_API void h5_video_pause(int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->pause();
}

OV_VIDEO_API void h5_video_resume(int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->resume();
}

OV_VIDEO_API void h5_video_seek(int32_t position, int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->seek(position);
}

OV_VIDEO_API void h5_video_stop(int32_t tag) {
    const auto found = state().players.find(tag);
    if (found == state().players.end()) return;
    const std::shared_ptr<orvideo::Player> player = std::move(found->second);
    state().players.erase(found);
    orvideo::stop(player);
}

OV_VIDEO_API int32_t h5_video_get_duration(int32_t tag) {
    const orvideo::Player* player = find(tag);
    return player ? player->duration() : 0;
}

OV_VIDEO_API int32_t h5_video_get_position(int32_t tag) {
    const orvideo::Player* player = find(tag);
    return player ? player->position() : 0;
}

OV_VIDEO_API void h5_video_set_rate(float rate, int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->set_rate(rate);
}

OV_VIDEO_API void h5_video_destroy(void) {
    // Balances an element's init. Players belong to their elements, which stop them, so none is touched here.
}

OV_VIDEO_API int32_t h5_video_max_count(void) {
    return orvideo::kMaxPlayers;
}

OV_VIDEO_API void h5_video_set_volume(int32_t volume, int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->set_volume(volume);
}

OV_VIDEO_API void h5_video_hardware_decodec(bool enable) {
    state().hardware_decoding = enable;
}

OV_VIDEO_API const char* h5_video_get_version(void) {
    return "1.0.0";
}

OV_VIDEO_API void h5_video_set_file_delegate(void* a, void* b, void* c, void* d) {
    state().file_delegate = {a, b, c, d};
}

OV_VIDEO_API void h5_video_set_autoplay(bool enable) {
    state().autoplay = enable;
}

OV_VIDEO_API void h5_video_enable_cache(bool, const char*, int32_t) {}

OV_VIDEO_API void h5_video_set_stop_asyn(bool enable) {
    state().stop_without_waiting = enable;
}

}  // extern "C"
