// The one place where the engine asks for a resource by address.
#pragma once

#include <cstdint>
#include <mutex>

#include "common/public/Signal.h"
#include "common/public/tinystl/vector.h"
#include "core/helper/data/DataLoader.h"
#include "core/helper/time/TimeMgr.h"

namespace orvane {

// An asynchronous load completes once, on the main thread, and never inside the call that asked for it.
// Only the teardown of its window, or shutdown, drops the completion.
class DataStreamMgr : public ReferrenceObject<1> {
public:
    // Receives the window id, the address, and the stream, which it may set or replace. Workers call it too.
    using LoadSignal = SharedSignal<uint32_t, const Uri&, ObjectPtr<DataStream>&>;
    // Finds the page window that owns the end-of-frame completions of a window id.
    using OwnerLookup = TimeMgr::Owner (*)(uint32_t window_id);

    // Starts with the local-file loader.
    DataStreamMgr();

    // The loader added last is asked first.
    void addLoader(ObjectPtr<DataLoader> loader);
    void removeLoaders();
    ObjectPtr<DataLoader> findLoader(uint32_t object_id) const;
    void setOwnerLookup(OwnerLookup lookup) { owner_lookup_ = lookup; }

    // Makes up to four attempts and reports the last one.
    void load(uint32_t window_id, const Uri& uri, LoadCompletion completion);
    void loadWithRetry(uint32_t window_id, const Uri& uri, int retries, LoadCompletion completion);
    // One attempt: a "data:" address or a listener's stream, else the first loader that accepts, else
    // loadSync on a worker.
    void loadAsync(uint32_t window_id, Uri uri, LoadCompletion completion);

    // Drops every later asynchronous attempt, so that a request failed by the shutdown is not retried on a
    // worker while the services are going away.
    void refuse_requests() { refusing_ = true; }

    // Any thread. Null when nothing was read; "data:" addresses are not decoded.
    ObjectPtr<DataStream> loadSync(uint32_t window_id, const Uri& uri);

    // Before the loaders are asked. A stream left by a listener answers the request.
    LoadSignal sigBeforeLoad;
    // With the loaders' result, even a null one.
    LoadSignal sigAfterLoad;

private:
    using Loaders = tinystl::vector<ObjectPtr<DataLoader>>;

    Loaders loaders() const;
    bool offer_to_loaders(uint32_t window_id, const Uri& uri, const LoadCompletion& completion);
    void load_on_worker(uint32_t window_id, const Uri& uri, LoadCompletion completion);
    void at_end_of_frame(uint32_t window_id, std::function<void()> task) const;

    mutable std::mutex loaders_lock_;
    Loaders loaders_;
    OwnerLookup owner_lookup_ = nullptr;
    bool refusing_ = false;
};

}  // namespace orvane
