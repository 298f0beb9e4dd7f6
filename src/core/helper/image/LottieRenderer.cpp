#include "core/helper/image/LottieRenderer.h"

#include <rlottie.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "common/public/log.h"
#include "core/helper/time/TimeMgr.h"
#include "platform/library.h"
#include "platform/thread.h"

namespace orvane {

using Clock = std::chrono::steady_clock;

namespace {

// What the host's thread may still wait in the present host frame. Host's thread.
struct PaintBudget {
    std::optional<uint32_t> frame;
    Clock::duration left{};
};

PaintBudget& paint_budget() {
    static PaintBudget budget;
    return budget;
}

LottieRenderer::Waits& all_waits() {
    static LottieRenderer::Waits waits;
    return waits;
}

constexpr size_t kEditsWithoutFrame = 256;

#ifdef ORVANE_RLOTTIE_SINGLE_THREADED
// Such a build of rlottie rasterises with one outline and stroker for the whole process, so animations
// render one at a time. Never freed: a thread left inside rlottie may still hold it when the process ends.
std::mutex& raster_lock() {
    static auto* lock = new std::mutex;
    return *lock;
}
#endif

}  // namespace

struct LottieRenderer::Client::Slot {
    struct Job {
        uint32_t frame, width, height;
        uint64_t number;
    };

    std::optional<Job> wanted;  // Asked for and not started.
    bool queued = false;
    uint64_t asked = 0;     // The number of the last request.
    uint64_t finished = 0;  // That of the last one rendered.
    uint64_t taken = 0;     // That of the last one taken, or dropped for a newer one.
    std::optional<Frame> done;
    // That of the last frame rendered for this client: clients of one animation may draw it at other sizes.
    std::optional<std::pair<uint32_t, uint32_t>> size;
};

// Shared by the renderer, its clients and its thread, which frees it if it is the last to let go.
struct LottieRenderer::Client::State {
    explicit State(std::shared_ptr<rlottie::Animation> animation) : animation(std::move(animation)) {}

    bool busy_for(Clock::duration time) const { return busy && Clock::now() - busy_since > time; }
    bool stalled() const { return busy_for(kPaintWait); }
    // A frame of this size has been rendered for the slot's client before.
    static bool rendered(const Slot& slot, const Slot::Job& job) {
        return slot.size == std::pair(job.width, job.height);
    }
    // Waits for the slot's job while the host frame's wait lasts. A frame of a size rendered before is
    // waited for only while the animation renders fast; the first of a size, which has nothing to take the
    // place of and may take the longer, until it has been rendering for kPaintWait.
    void wait(std::unique_lock<std::mutex>& hold, const Slot& slot, const Slot::Job& job);

    static void run(const std::shared_ptr<State>& self);

    const std::shared_ptr<rlottie::Animation> animation;
    std::mutex lock;
    std::condition_variable work;     // For the thread.
    std::condition_variable changed;  // For the host's thread: the thread started or finished work.
    std::deque<std::shared_ptr<Slot>> queue;
    std::vector<std::function<void(rlottie::Animation&)>> edits;
    std::atomic<bool> stopping = false;  // Read by the thread between edits and rendering as well.
    bool threadless = false;             // No thread could be started: nothing is rendered.
    bool busy = false;                   // Applying edits and rendering the frame after them.
    Clock::time_point busy_since;
    // The last frame of a size rendered before took longer than kSlowFrame, with the edits before it, or
    // the present work has.
    bool slow = false;
    // Joined or detached by the renderer's destructor, before the state can be freed.
    std::thread thread;
};

void LottieRenderer::Client::State::run(const std::shared_ptr<State>& self) {
    name_current_thread("orvane.lottie");
    std::unique_lock hold(self->lock);
    for (;;) {
        // Changes wait for the next frame, so that they count as its work; as many as kEditsWithoutFrame are
        // applied without one.
        self->work.wait(hold, [&] {
            return self->stopping || !self->queue.empty() || self->edits.size() >= kEditsWithoutFrame;
        });
        if (self->stopping) return;
        const auto edits = std::exchange(self->edits, {});
        std::shared_ptr<Slot> slot;
        std::optional<Slot::Job> job;
        if (!self->queue.empty()) {
            slot = std::move(self->queue.front());
            self->queue.pop_front();
            slot->queued = false;
            job = std::exchange(slot->wanted, std::nullopt);
        }
        const bool timed = job && rendered(*slot, *job);
        self->busy = true;
        self->busy_since = Clock::now();
        self->changed.notify_all();
        hold.unlock();

        for (const auto& edit : edits) edit(*self->animation);
        // A renderer that has gone away while the edits ran renders nothing more.
        if (self->stopping) {
            hold.lock();
            self->busy = false;
            self->changed.notify_all();
            return;
        }
        std::optional<Frame> frame;
        if (job) {
            // The thread's own pixels: nobody else can free them while rlottie writes into them.
            frame = Frame{job->frame, job->width, job->height,
                          std::vector<uint32_t>(size_t{job->width} * job->height)};
            const rlottie::Surface surface(frame->pixels.data(), job->width, job->height,
                                           size_t{job->width} * sizeof(uint32_t));
#ifdef ORVANE_RLOTTIE_SINGLE_THREADED
            // Waiting here counts as rendering: the host's thread soon stops waiting for this animation.
            const std::lock_guard one_at_a_time(raster_lock());
#endif
            self->animation->renderSync(job->frame, surface, /*keepAspectRatio=*/true);
        }

        hold.lock();
        self->busy = false;
        if (timed) self->slow = Clock::now() - self->busy_since > kSlowFrame;
        if (job) {
            slot->size = std::pair(job->width, job->height);
            slot->done = std::move(frame);
            slot->finished = job->number;
        }
        self->changed.notify_all();
    }
}

void LottieRenderer::Client::State::wait(std::unique_lock<std::mutex>& hold, const Slot& slot,
                                         const Slot::Job& job) {
    PaintBudget& budget = paint_budget();
    if (const uint32_t frame = TimeMgr::getFrameCount(); budget.frame != frame) budget = {frame, kPaintWait};
    const Clock::duration patience = rendered(slot, job) ? kSlowFrame : kPaintWait;
    const auto too_long = [&] {
        if (!busy_for(patience)) return false;
        if (patience == kSlowFrame) slow = true;
        return true;
    };
    if (too_long() || (patience == kSlowFrame && slow) || budget.left <= Clock::duration::zero()) return;

    const Clock::time_point start = Clock::now(), end = start + budget.left;
    while (slot.finished < job.number && !too_long() && Clock::now() < end) {
        // Woken when work starts, to look again once it has taken too long.
        changed.wait_until(hold, busy ? std::min(end, busy_since + patience + Clock::duration(1)) : end);
    }
    const Clock::duration waited = Clock::now() - start;
    budget.left -= waited;
    ++all_waits().count;
    all_waits().time += waited;
}

LottieRenderer::Waits LottieRenderer::waits() {
    return all_waits();
}

LottieRenderer::Client::Client(std::shared_ptr<State> state, std::shared_ptr<Slot> slot)
    : state_(std::move(state)), slot_(std::move(slot)) {}

LottieRenderer::Client::~Client() {
    const std::lock_guard hold(state_->lock);
    slot_->wanted.reset();
}

void LottieRenderer::Client::request(uint32_t frame, uint32_t width, uint32_t height) {
    std::unique_lock hold(state_->lock);
    if (state_->stopping || state_->threadless) return;
    if (!state_->thread.joinable()) {
        try {
            state_->thread = std::thread([state = state_] { State::run(state); });
        } catch (const std::system_error& failure) {
            state_->threadless = true;
            state_->edits.clear();
            log::error("No thread could be started to render a Lottie animation, which shows nothing: %s",
                       failure.what());
            return;
        }
    }
    const Slot::Job job{frame, width, height, ++slot_->asked};
    slot_->wanted = job;
    if (!std::exchange(slot_->queued, true)) state_->queue.push_back(slot_);
    state_->work.notify_one();
    state_->wait(hold, *slot_, job);
}

std::optional<LottieRenderer::Frame> LottieRenderer::Client::take() {
    const std::lock_guard hold(state_->lock);
    if (!slot_->done) return std::nullopt;
    slot_->taken = slot_->finished;
    return std::exchange(slot_->done, std::nullopt);
}

bool LottieRenderer::Client::awaiting() const {
    const std::lock_guard hold(state_->lock);
    return slot_->taken < slot_->asked && !state_->stopping;
}

bool LottieRenderer::Client::stalled() const {
    const std::lock_guard hold(state_->lock);
    return state_->stalled();
}

LottieRenderer::LottieRenderer(std::shared_ptr<rlottie::Animation> animation)
    : state_(std::make_shared<Client::State>(std::move(animation))) {}

LottieRenderer::~LottieRenderer() {
    std::unique_lock hold(state_->lock);
    state_->stopping = true;
    state_->queue.clear();
    state_->edits.clear();
    state_->work.notify_all();
    std::thread thread = std::move(state_->thread);
    if (!thread.joinable()) return;
    // An idle thread ends at once, and so does one whose frame finishes while it has taken less than
    // kPaintWait: that long a frame stands for a heavy one, which the host's frames wait for as well. One
    // that takes longer may never come back, and is left to itself; the code that it runs stays loaded after
    // the host closes the engine, and what it uses of rlottie is never destroyed.
    const bool idle =
        state_->changed.wait_until(hold, state_->busy_since + kPaintWait, [&] { return !state_->busy; });
    hold.unlock();
    if (idle) {
        thread.join();
    } else {
        thread.detach();
        pin_own_library();
    }
}

std::unique_ptr<LottieRenderer::Client> LottieRenderer::make_client() {
    return std::unique_ptr<Client>(new Client(state_, std::make_shared<Client::Slot>()));
}

void LottieRenderer::edit(std::function<void(rlottie::Animation&)> change) {
    const std::lock_guard hold(state_->lock);
    if (state_->stopping || state_->threadless) return;
    state_->edits.push_back(std::move(change));
    if (state_->edits.size() >= kEditsWithoutFrame) state_->work.notify_one();
}

bool LottieRenderer::stalled() const {
    const std::lock_guard hold(state_->lock);
    return state_->stalled();
}

}  // namespace orvane
