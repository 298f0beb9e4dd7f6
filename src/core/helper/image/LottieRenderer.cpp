#include "core/helper/image/LottieRenderer.h"

#include <rlottie.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/library.h"
#include "platform/thread.h"

namespace orvane {

using Clock = std::chrono::steady_clock;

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
};

// Shared by the renderer, its clients and its thread, which frees it if it is the last to let go.
struct LottieRenderer::Client::State {
    explicit State(std::shared_ptr<rlottie::Animation> animation) : animation(std::move(animation)) {}

    bool stalled() const { return busy && Clock::now() - busy_since > kFrameWait; }

    static void run(const std::shared_ptr<State>& self);

    const std::shared_ptr<rlottie::Animation> animation;
    std::mutex lock;
    std::condition_variable work;      // For the thread.
    std::condition_variable finished;  // For the host's thread.
    std::deque<std::shared_ptr<Slot>> queue;
    std::vector<std::function<void(rlottie::Animation&)>> edits;
    bool stopping = false;
    bool busy = false;  // Inside rlottie.
    Clock::time_point busy_since;
    // Joined or detached by the renderer's destructor, before the state can be freed.
    std::thread thread;
};

void LottieRenderer::Client::State::run(const std::shared_ptr<State>& self) {
    name_current_thread("orvane.lottie");
    std::unique_lock hold(self->lock);
    for (;;) {
        self->work.wait(hold, [&] { return self->stopping || !self->queue.empty() || !self->edits.empty(); });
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
        self->busy = true;
        self->busy_since = Clock::now();
        hold.unlock();

        for (const auto& edit : edits) edit(*self->animation);
        std::optional<Frame> frame;
        if (job) {
            // The thread's own pixels: nobody else can free them while rlottie writes into them.
            frame = Frame{job->frame, job->width, job->height,
                          std::vector<uint32_t>(size_t{job->width} * job->height)};
            const rlottie::Surface surface(frame->pixels.data(), job->width, job->height,
                                           size_t{job->width} * sizeof(uint32_t));
            self->animation->renderSync(job->frame, surface, /*keepAspectRatio=*/true);
        }

        hold.lock();
        self->busy = false;
        if (job) {
            slot->done = std::move(frame);
            slot->finished = job->number;
        }
        self->finished.notify_all();
    }
}

LottieRenderer::Client::Client(std::shared_ptr<State> state, std::shared_ptr<Slot> slot)
    : state_(std::move(state)), slot_(std::move(slot)) {}

LottieRenderer::Client::~Client() {
    const std::lock_guard hold(state_->lock);
    slot_->wanted.reset();
}

void LottieRenderer::Client::request(uint32_t frame, uint32_t width, uint32_t height) {
    std::unique_lock hold(state_->lock);
    if (state_->stopping) return;
    const uint64_t number = ++slot_->asked;
    slot_->wanted = Slot::Job{frame, width, height, number};
    if (!std::exchange(slot_->queued, true)) state_->queue.push_back(slot_);
    if (!state_->thread.joinable()) state_->thread = std::thread([state = state_] { State::run(state); });
    state_->work.notify_one();
    // A frame that may never finish holds every frame after it.
    if (state_->stalled()) return;
    state_->finished.wait_for(hold, kFrameWait,
                              [&] { return slot_->finished >= number || state_->stalled(); });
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
    const bool busy = state_->busy;
    std::thread thread = std::move(state_->thread);
    hold.unlock();
    if (!thread.joinable()) return;
    // An idle thread ends at once. One inside rlottie may never come back, and is not waited for; the code
    // that it runs stays loaded after the host closes the engine.
    if (busy) {
        thread.detach();
        pin_own_library();
    } else {
        thread.join();
    }
}

std::unique_ptr<LottieRenderer::Client> LottieRenderer::make_client() {
    return std::unique_ptr<Client>(new Client(state_, std::make_shared<Client::Slot>()));
}

void LottieRenderer::edit(std::function<void(rlottie::Animation&)> change) {
    const std::lock_guard hold(state_->lock);
    if (state_->stopping) return;
    state_->edits.push_back(std::move(change));
    state_->work.notify_one();
}

bool LottieRenderer::stalled() const {
    const std::lock_guard hold(state_->lock);
    return state_->stalled();
}

}  // namespace orvane
