/*
 * Plays one source on a detached decoding thread, while the host thread keeps the clock and
 * delivers the results. The decoding thread opens the source through FFmpeg, turns pictures into
 * RGBA and fills a short queue; sound is decoded only to follow the timeline, and its samples are
 * not kept. Messages, pictures and seek requests cross between the threads under mutex_, and each
 * update hands over the waiting messages, then the newest picture that is due. A seek raises
 * generation_, which marks everything decoded earlier as stale. Callbacks run without the lock, so
 * they can call back into the player.
 */
#include "Player.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string_view>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace orvideo {
namespace {

// Pictures decoded ahead of the clock.
constexpr size_t kQueuedPictures = 4;
// How far ahead of the clock sound is decoded.
constexpr int64_t kSoundAhead = 500;
// Without a new picture for this long, a running clock reports that it waits for the decoder.
constexpr int64_t kStallMilliseconds = 250;
// The clock advances without notifying wake_, so a thread that waits for it to catch up has to
// look again at this interval.
constexpr auto kPoll = std::chrono::milliseconds(20);

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerCloser {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerCloser>;

std::string error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Converts a timestamp counted in units of `base`: 90000 in units of 1/90000 second gives 1000. A
// missing timestamp becomes 0.
int64_t to_milliseconds(int64_t value, AVRational base) {
    return value == AV_NOPTS_VALUE ? 0 : av_rescale_q(value, base, AVRational{1, 1000});
}

// An open decoder of one stream; empty when the source has no such stream.
struct Decoder {
    int stream = -1;
    CodecPtr codec;
    AVRational time_base{1, 1000};
    int64_t start = 0;  // milliseconds

    // The members are set only once the codec is open. After any failure `stream` stays -1 and
    // `codec` null, which the rest of the code takes as an absent stream.
    bool open(AVFormatContext& format, AVMediaType type) {
        const AVCodec* found = nullptr;
        const int index = av_find_best_stream(&format, type, -1, -1, &found, 0);
        if (index < 0 || !found) return false;
        CodecPtr context(avcodec_alloc_context3(found));
        if (!context || avcodec_parameters_to_context(context.get(), format.streams[index]->codecpar) < 0 ||
            avcodec_open2(context.get(), found, nullptr) < 0) {
            return false;
        }
        stream = index;
        codec = std::move(context);
        time_base = format.streams[index]->time_base;
        start = format.streams[index]->start_time == AV_NOPTS_VALUE
                    ? 0
                    : to_milliseconds(format.streams[index]->start_time, time_base);
        return true;
    }

    // Times count from the stream's own start: with a start of 1400 ms, a frame stamped 1440 ms is
    // at 40.
    int64_t time_of(const AVFrame& frame) const {
        return to_milliseconds(frame.best_effort_timestamp, time_base) - start;
    }
};

struct LocalSource {
    int code = 0;  // negative when the source is refused
    std::string reason;
};

// A local source is opened only when it is a regular file: the open of a named pipe, a device or a socket may
// block for good, and no stop reaches a thread there. Network sources are left to FFmpeg, whose waits the
// interrupt callback ends.
LocalSource check_local_source(const std::string& url) {
    // A URL without a known protocol yields null here; it passes this check, and the open in run()
    // reports the error.
    const char* protocol = avio_find_protocol_name(url.c_str());
    const std::string_view name = protocol ? protocol : "";
    if (name == "pipe" || name == "fd") return {AVERROR(EINVAL), "Not a regular file"};
    if (name != "file") return {};
    std::string_view path = url;
    // stat() takes a plain path, so the optional scheme prefix has to go first.
    if (path.starts_with("file:")) path.remove_prefix(std::string_view("file:").size());
    struct stat status {};
    if (stat(std::string(path).c_str(), &status) != 0) {
        const int code = AVERROR(errno);
        return {code, error_text(code)};
    }
    if (!S_ISREG(status.st_mode)) return {AVERROR(EINVAL), "Not a regular file"};
    return {};
}

// Prefers the container's duration, in microseconds: 12345678 becomes 12346 ms. Failing that, the
// longest of the opened streams counts. The result is never negative, and 0 means unknown.
int32_t duration_of(const AVFormatContext& format, const Decoder& video, const Decoder& sound) {
    int64_t milliseconds = 0;
    if (format.duration != AV_NOPTS_VALUE) {
        milliseconds = av_rescale(format.duration, 1000, AV_TIME_BASE);
    } else {
        for (const Decoder* decoder : {&video, &sound}) {
            if (decoder->stream < 0) continue;
            const AVStream& stream = *format.streams[decoder->stream];
            if (stream.duration != AV_NOPTS_VALUE)
                milliseconds = std::max(milliseconds, to_milliseconds(stream.duration, stream.time_base));
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(milliseconds, 0, INT32_MAX));
}

}  // namespace

std::shared_ptr<Player> Player::start(int32_t tag, std::string url, bool loop, bool pictures,
                                      bool start_paused) {
    auto player = std::make_shared<Player>(tag, std::move(url), loop, pictures, start_paused);
    // The thread's copy of the pointer keeps the player alive until finish() has returned, even if
    // the host lets go of it earlier.
    std::thread([player] {
        player->run();
        player->finish();
    }).detach();
    return player;
}

// Makes a player that has failed from the outset. No thread is started; the errors wait behind the
// LOADING message of the constructor for the next update, and finish() lets wait_for_end return at
// once.
std::shared_ptr<Player> Player::refuse(int32_t tag, bool pictures, int32_t code, std::string reason) {
    auto player = std::make_shared<Player>(tag, std::string(), false, pictures, false);
    player->post({H5_VIDEO_MSG_OPEN_URL_ERROR, code, std::move(reason)});
    player->post({H5_VIDEO_MSG_ERROR, code, {}});
    player->finish();
    return player;
}

Player::Player(int32_t tag, std::string url, bool loop, bool pictures, bool start_paused)
    : tag_(tag), url_(std::move(url)), loop_(loop), pictures_(pictures), start_paused_(start_paused) {
    post({H5_VIDEO_MSG_LOADING, 0, {}});
}

// True means that run() has returned and its FFmpeg objects, being locals there, are freed; false
// means that the bound passed first.
bool Player::wait_for_end(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return ended_wake_.wait_for(lock, bound, [this] { return finished_; });
}

// Two flags, because the thread can be held in two places: FFmpeg's interrupt callback polls
// aborted_ without the lock, while the waits on wake_ test cancelled_. The latter is set under
// mutex_ so that no wait misses the notification.
void Player::cancel() {
    aborted_ = true;
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    wake_.notify_all();
}

void Player::post(Message message) {
    const std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
}

// ---- Decoding thread ----

void Player::finish() {
    const std::lock_guard lock(mutex_);
    finished_ = true;
    ended_wake_.notify_all();
}

void Player::run() {
    if (const LocalSource local = check_local_source(url_); local.code < 0) {
        post({H5_VIDEO_MSG_OPEN_URL_ERROR, local.code, local.reason});
        post({H5_VIDEO_MSG_ERROR, local.code, {}});
        return;
    }
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened) {
        post({H5_VIDEO_MSG_ERROR, AVERROR(ENOMEM), {}});
        return;
    }
    // A stop ends a slow open or read of a network source at once.
    opened->interrupt_callback = {
        [](void* player) { return static_cast<Player*>(player)->aborted_.load() ? 1 : 0; }, this};
    // On failure avformat_open_input frees the context itself, which is why FormatPtr takes
    // ownership only after success.
    if (const int code = avformat_open_input(&opened, url_.c_str(), nullptr, nullptr); code < 0) {
        post({H5_VIDEO_MSG_OPEN_URL_ERROR, code, error_text(code)});
        post({H5_VIDEO_MSG_ERROR, code, {}});
        return;
    }
    const FormatPtr format(opened);
    Decoder video, sound;
    const bool has_streams = avformat_find_stream_info(format.get(), nullptr) >= 0;
    if (has_streams && pictures_) video.open(*format, AVMEDIA_TYPE_VIDEO);
    if (has_streams) sound.open(*format, AVMEDIA_TYPE_AUDIO);
    if (video.stream < 0 && sound.stream < 0) {
        post({H5_VIDEO_MSG_ERROR, AVERROR_INVALIDDATA, {}});
        return;
    }
    // Both values are stored before PREPARED is posted, so the host finds them in place when it
    // handles that message.
    duration_ = duration_of(*format, video, sound);
    has_pictures_ = video.stream >= 0;
    post({H5_VIDEO_MSG_PREPARED, 0, {}});

    const PacketPtr packet(av_packet_alloc());
    const FramePtr frame(av_frame_alloc());
    ScalerPtr scaler;
    uint64_t generation = 0;
    int64_t drop_before = 0;    // pictures and sound that end before this are skipped after a seek
    bool report_seek = false;   // the first picture or sound after a seek sends SEEK_COMPLETE
    bool draining = false;      // the file has been read to its end, and the decoders are being emptied
    int64_t sound_decoded = 0;  // how far sound has been decoded, in milliseconds

    const auto keep_picture = [&](const AVFrame& decoded) {
        const int64_t time = video.time_of(decoded);
        const int64_t length = std::max<int64_t>(to_milliseconds(decoded.pkt_duration, video.time_base), 1);
        // Tests the end of the picture, not its start. After a seek to 1000, one at 960 lasting 40
        // is skipped, while one at 980 lasting 40 is kept because it is still showing at the
        // target. The minimum length of 1 covers pictures without a duration.
        if (time + length <= drop_before) return;
        Picture picture{generation, time, length, decoded.width, decoded.height, {}};
        picture.pixels.resize(static_cast<size_t>(decoded.width) * decoded.height * 4);
        // sws_getCachedContext either returns the old context or frees it and makes a new one, so
        // ownership is released first; otherwise the old one could be freed twice.
        scaler.reset(sws_getCachedContext(
            scaler.release(), decoded.width, decoded.height, static_cast<AVPixelFormat>(decoded.format),
            decoded.width, decoded.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler) return;
        uint8_t* planes[4] = {picture.pixels.data(), nullptr, nullptr, nullptr};
        int strides[4] = {decoded.width * 4, 0, 0, 0};
        sws_scale(scaler.get(), decoded.data, decoded.linesize, 0, decoded.height, planes, strides);
        std::unique_lock lock(mutex_);
        // This wait is what holds decoding back to the pace of the clock when there are pictures.
        // A seek or a cancel must also end it, as a full queue might otherwise block the thread
        // for good.
        wake_.wait(lock, [&] { return cancelled_ || seek_to_ || pictures_queue_.size() < kQueuedPictures; });
        // A seek may have come while this picture was being converted or was waiting; its old
        // generation keeps it out of the new queue.
        if (cancelled_ || seek_to_ || generation != generation_) return;
        pictures_queue_.push_back(std::move(picture));
        // mutex_ is already held, so the message is pushed directly instead of through post(),
        // which takes the lock itself.
        if (std::exchange(report_seek, false)) messages_.push_back({H5_VIDEO_MSG_SEEK_COMPLETE, 0, {}});
    };
    // Only the end time is used: 1024 samples at 48000 Hz starting at 2000 ms end at 2021. Sound
    // reports the end of a seek only when there is no video stream, since otherwise the first
    // picture does.
    const auto keep_sound = [&](const AVFrame& decoded) {
        const int rate = decoded.sample_rate > 0 ? decoded.sample_rate : 1;
        const int64_t end = sound.time_of(decoded) + int64_t{decoded.nb_samples} * 1000 / rate;
        sound_decoded = std::max(sound_decoded, end);
        if (video.stream < 0 && end > drop_before && std::exchange(report_seek, false))
            post({H5_VIDEO_MSG_SEEK_COMPLETE, 0, {}});
    };
    // Takes out every frame the decoder has ready; needing more input and having reached the end
    // both come back as negative codes and end the loop.
    const auto receive = [&](Decoder& decoder, bool is_video) {
        while (avcodec_receive_frame(decoder.codec.get(), frame.get()) >= 0) {
            if (is_video) {
                keep_picture(*frame);
            } else {
                keep_sound(*frame);
            }
            av_frame_unref(frame.get());
        }
    };

    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Sound alone runs no faster than the clock; pictures wait in keep_picture for room in the queue.
            const auto has_work = [&] {
                // With the clock at 1000, sound alone is decoded up to 1500 and then pauses. At
                // the end of the stream the thread sleeps here instead of leaving, so that a later
                // seek or loop can still be served.
                return cancelled_ || seek_to_ ||
                       (!end_of_stream_ &&
                        (video.stream >= 0 || sound_decoded < clock_for_decoder_ + kSoundAhead));
            };
            while (!has_work()) wake_.wait_for(lock, kPoll);
            if (cancelled_) break;
            if (seek_to_) {
                // The target and its generation are taken under one lock, so they belong together.
                // Of several seeks made in quick succession, only the last is carried out.
                drop_before = *std::exchange(seek_to_, std::nullopt);
                generation = generation_;
                end_of_stream_ = false;
                draining = false;
                report_seek = true;
                sound_decoded = drop_before;
                // The seek may read from a slow source, and the host must be able to take mutex_
                // meanwhile.
                lock.unlock();
                // With stream -1 the position is in microseconds, so 5000 ms becomes 5000000. The
                // backward flag asks for a key frame no later than that position; decoding begins
                // there, and drop_before discards what comes before the target.
                av_seek_frame(format.get(), -1, drop_before * (AV_TIME_BASE / 1000), AVSEEK_FLAG_BACKWARD);
                // Besides dropping old frames, the flush lets a decoder that was drained at the
                // end of the file accept packets again.
                for (Decoder* decoder : {&video, &sound}) {
                    if (decoder->codec) avcodec_flush_buffers(decoder->codec.get());
                }
                continue;
            }
        }
        if (draining) {
            for (Decoder* decoder : {&video, &sound}) {
                if (!decoder->codec) continue;
                // A null packet tells the decoder that no more input follows, so it gives up the
                // frames it was still holding back.
                avcodec_send_packet(decoder->codec.get(), nullptr);
                receive(*decoder, decoder == &video);
            }
            const std::lock_guard lock(mutex_);
            // A seek that came during draining has already reset this flag; setting it again would
            // report an end for the new position.
            if (generation == generation_ && !seek_to_) end_of_stream_ = true;
            if (report_seek && !seek_to_) {
                // A seek past the last picture still completes.
                report_seek = false;
                messages_.push_back({H5_VIDEO_MSG_SEEK_COMPLETE, 0, {}});
            }
            continue;
        }
        const int code = av_read_frame(format.get(), packet.get());
        if (code == AVERROR_EOF) {
            draining = true;
            continue;
        }
        // A read error ends decoding but not the thread, which goes back to waiting for a seek or
        // a cancel. Pictures already queued can still be shown.
        if (code < 0) {
            post({H5_VIDEO_MSG_ERROR, code, error_text(code)});
            const std::lock_guard lock(mutex_);
            end_of_stream_ = true;
            continue;
        }
        for (Decoder* decoder : {&video, &sound}) {
            if (decoder->stream != packet->stream_index) continue;
            // A damaged packet is skipped, as players do; the next key frame repairs the picture.
            if (avcodec_send_packet(decoder->codec.get(), packet.get()) >= 0)
                receive(*decoder, decoder == &video);
        }
        av_packet_unref(packet.get());
    }
}

// ---- Host thread ----

double Player::clock_now() const {
    if (!running_) return clock_base_;
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - clock_start_;
    return clock_base_ + elapsed.count() * rate_;
}

void Player::set_clock(double milliseconds) {
    clock_base_ = milliseconds;
    clock_start_ = Clock::now();
    clock_for_decoder_ = static_cast<int64_t>(milliseconds);
}

void Player::start_clock() {
    // Moves the starting instant to now before running_ is set; in the reverse order the time
    // spent paused would count as played.
    set_clock(clock_now());
    running_ = true;
}

int32_t Player::position() const {
    const double now = std::clamp(clock_now(), 0.0, static_cast<double>(duration_.load()));
    return static_cast<int32_t>(now);
}

// The clock is fixed at its present value while it still counts as running, since clock_now()
// ignores elapsed time afterwards. Before PREPARED is handled, pause_asked_ keeps update() from
// starting the clock.
void Player::pause() {
    pause_asked_ = true;
    set_clock(clock_now());
    running_ = false;
}

// After the end, playback begins again from 0. Before PREPARED this only withdraws the pause, and
// on a running clock it sends no second PLAYING.
void Player::resume() {
    pause_asked_ = false;
    if (ended_) restart_from(0);
    if (!prepared_ || running_) return;
    start_clock();
    post({H5_VIDEO_MSG_PLAYING, 0, {}});
}

// The target is limited to the duration when that is known. Whether the clock runs is left alone,
// so a paused player stays paused at its new position.
void Player::seek(int64_t milliseconds) {
    const int64_t duration = duration_.load();
    milliseconds = std::max<int64_t>(milliseconds, 0);
    if (duration > 0) milliseconds = std::min(milliseconds, duration);
    ended_ = false;
    restart_from(milliseconds);
}

// Moves the clock at once and leaves the file seek to the decoding thread. shown_until_ moves too,
// so that a stall is measured from the target and not from the last picture before it.
void Player::restart_from(int64_t milliseconds) {
    ended_ = false;
    waiting_ = false;
    shown_until_ = milliseconds;
    set_clock(static_cast<double>(milliseconds));
    const std::lock_guard lock(mutex_);
    ++generation_;
    seek_to_ = milliseconds;
    pictures_queue_.clear();
    end_of_stream_ = false;
    wake_.notify_all();
}

void Player::set_rate(float rate) {
    // The time so far is settled at the old rate first: 2000 ms played at rate 1 stay 2000 when
    // the rate becomes 2. Zero, negative and non-finite rates become 1.
    set_clock(clock_now());
    rate_ = rate > 0 && std::isfinite(rate) ? rate : 1;
}

std::vector<Message> Player::take_messages() {
    const std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
}

// Returns the latest due picture and drops the earlier ones: with 0, 40 and 80 queued and the
// clock at 50, 0 is dropped, 40 returned and 80 kept. A pending seek rules out the end, as the
// empty queue is then about to fill again.
std::optional<Picture> Player::take_due_picture(double now, bool& at_end) {
    const std::lock_guard lock(mutex_);
    std::optional<Picture> due;
    while (!pictures_queue_.empty() &&
           (pictures_queue_.front().generation != generation_ || pictures_queue_.front().time <= now)) {
        if (pictures_queue_.front().generation == generation_) due = std::move(pictures_queue_.front());
        pictures_queue_.pop_front();
    }
    if (due) wake_.notify_all();
    at_end = end_of_stream_ && pictures_queue_.empty() && !seek_to_;
    return due;
}

// A callback may stop the player, so alive() is asked after each one before going on. The caller
// must hold a reference throughout, because Leave writes to the player even on those early
// returns. The flag makes a nested update from a callback do nothing.
void Player::update(const Callbacks& callbacks, bool (*alive)(const Player*)) {
    if (in_update_) return;
    in_update_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{in_update_};

    clock_for_decoder_ = static_cast<int64_t>(clock_now());
    for (Message& message : take_messages()) {
        if (message.code == H5_VIDEO_MSG_PREPARED) {
            prepared_ = true;
            if (!start_paused_ && !pause_asked_) start_clock();
        }
        if (callbacks.message) {
            callbacks.message(message.code, message.arg1, 0, message.text ? message.text->c_str() : nullptr,
                              tag_);
            if (!alive(this)) return;
        }
        // The player starts running as it becomes prepared.
        if (message.code == H5_VIDEO_MSG_PREPARED && running_) post({H5_VIDEO_MSG_PLAYING, 0, {}});
    }
    if (!prepared_) return;

    const double now = clock_now();
    bool at_end = false;
    if (std::optional<Picture> picture = take_due_picture(now, at_end)) {
        shown_until_ = picture->time + picture->duration;
        if (waiting_) {
            waiting_ = false;
            post({H5_VIDEO_MSG_PLAYING, 0, {}});
        }
        if (callbacks.frame) {
            callbacks.frame(picture->width, picture->height, picture->pixels.data(), tag_);
            if (!alive(this)) return;
        }
    }
    const int32_t duration = duration_.load();
    const bool has_pictures = has_pictures_.load();
    // The last picture may end before the stated duration: with a duration of 10000 and a last
    // picture at 9920 lasting 40, playback is done at 9960. This counts only together with at_end.
    const bool timeline_done = duration <= 0 || now >= duration || (has_pictures && now >= shown_until_);
    if (running_ && at_end && timeline_done) {
        if (loop_) {
            // A loop leaves running_ set, so the clock goes on from 0 without a COMPLETED message.
            restart_from(0);
        } else if (!ended_) {
            ended_ = true;
            running_ = false;
            set_clock(duration);
            post({H5_VIDEO_MSG_COMPLETED, 0, {}});
        }
    } else if (running_ && !at_end && has_pictures && !waiting_ && now > shown_until_ + kStallMilliseconds) {
        waiting_ = true;
        post({H5_VIDEO_MSG_WAITING, 0, {}});
    }
}

}  // namespace orvideo
