/*
 * Finds the bytes of an address by asking several sources in turn: the address itself if it is a
 * "data:" one, the handlers of sigBeforeLoad, then the loaders. An asynchronous load that no
 * loader takes is read on a worker through the synchronous path. Answers that are ready at once
 * wait for the end of the frame, so a completion does not run inside the call that asked for it.
 * The list of loaders is guarded by a lock and copied for each walk, because workers use it too.
 */
#include "core/helper/data/DataStreamMgr.h"

#include "core/helper/tasks/AsynQueue.h"

namespace orvane {

DataStreamMgr::DataStreamMgr() {
    addLoader(make_object<LocalFileLoader>());
}

void DataStreamMgr::addLoader(ObjectPtr<DataLoader> loader) {
    if (!loader) return;
    const std::lock_guard guard(loaders_lock_);
    // The newest loader is asked first, so the file loader from the constructor comes last.
    loaders_.insert(loaders_.begin(), std::move(loader));
}

void DataStreamMgr::removeLoaders() {
    // Declared before the guard and so destroyed after it: loaders that die here do so with the
    // lock released.
    Loaders removed;
    const std::lock_guard guard(loaders_lock_);
    removed.swap(loaders_);
}

DataStreamMgr::Loaders DataStreamMgr::loaders() const {
    const std::lock_guard guard(loaders_lock_);
    // The copy lets callers run loaders without the lock and keeps them alive if removeLoaders
    // comes in between.
    return loaders_;
}

ObjectPtr<DataLoader> DataStreamMgr::findLoader(uint32_t object_id) const {
    for (const ObjectPtr<DataLoader>& loader : loaders()) {
        if (loader->object_id() == object_id) return loader;
    }
    return nullptr;
}

void DataStreamMgr::load(uint32_t window_id, const Uri& uri, LoadCompletion completion) {
    // Retries come on top of the first attempt, so a failing address is tried four times.
    constexpr int kRetries = 3;
    loadWithRetry(window_id, uri, kRetries, std::move(completion));
}

void DataStreamMgr::loadWithRetry(uint32_t window_id, const Uri& uri, int retries,
                                  LoadCompletion completion) {
    loadAsync(window_id, uri,
              [manager = WeakPtr(this), window_id, retries, completion = std::move(completion)](
                  ObjectPtr<DataStream> stream, const Uri& answered, int code) {
                  // A missing stream counts as a failure even with kLoadOk. Once the retries are
                  // used up or the manager is gone, the last result goes to the caller as it is.
                  if ((code != kLoadOk || !stream) && retries > 0 && manager) {
                      manager->loadWithRetry(window_id, answered, retries - 1, completion);
                  } else {
                      completion(std::move(stream), answered, code);
                  }
              });
}

void DataStreamMgr::loadAsync(uint32_t window_id, Uri uri, LoadCompletion completion) {
    // A request dropped here never has its completion called.
    if (refusing_) return;
    ObjectPtr<DataStream> stream = decodeDataUrl(uri.text);
    // A handler may put a stream of its own in `stream`, which then answers the request without
    // any loader.
    sigBeforeLoad.emit(window_id, uri, stream);
    if (stream) {
        at_end_of_frame(window_id, [completion = std::move(completion), stream, uri = std::move(uri)] {
            completion(stream, uri, kLoadOk);
        });
    } else if (!offer_to_loaders(window_id, uri, completion)) {
        load_on_worker(window_id, uri, std::move(completion));
    }
}

// Loaders pass on whatever a host does, so the promise of one later completion is kept here.
bool DataStreamMgr::offer_to_loaders(uint32_t window_id, const Uri& uri, const LoadCompletion& completion) {
    // Shared by all copies of `answer`, which loaders may keep for long after this call has
    // returned.
    struct Offer {
        LoadRequest request;
        bool being_offered = true;
        bool answered = false;
    };
    const auto offer = std::make_shared<Offer>(Offer{{uri, completion}});

    const auto answer = [manager = WeakPtr(this), window_id, offer](ObjectPtr<DataStream> stream, const Uri&,
                                                                    int code) {
        // Only the first answer counts, whichever loader gives it; after the manager's end none is
        // delivered.
        if (std::exchange(offer->answered, true) || !manager) return;
        auto deliver = [manager, window_id, offer, stream = std::move(stream), code]() mutable {
            if (manager) manager->sigAfterLoad.emit(window_id, offer->request.uri, stream);
            // Taking the completion out of the offer frees what it captured, even if a loader
            // still holds `answer`.
            std::exchange(offer->request.completion, nullptr)(std::move(stream), offer->request.uri, code);
        };
        if (offer->being_offered) {
            manager->at_end_of_frame(window_id, std::move(deliver));
        } else {
            deliver();
        }
    };

    for (const ObjectPtr<DataLoader>& loader : loaders()) {
        // A loader that has answered during the call has taken the request, even if it returns
        // false.
        if (loader->loadAsync(window_id, uri, answer) || offer->answered) {
            offer->being_offered = false;
            return true;
        }
    }
    offer->answered = true;  // The worker's read answers instead.
    return false;
}

void DataStreamMgr::load_on_worker(uint32_t window_id, const Uri& uri, LoadCompletion completion) {
    // The strong reference keeps the manager alive until the worker has read. loadSync emits
    // sigBeforeLoad again for the same request.
    AsynQueue::addTask<ObjectPtr<DataStream>>(
        [manager = ObjectPtr(this), window_id, uri] { return manager->loadSync(window_id, uri); },
        [completion = std::move(completion), uri](ObjectPtr<DataStream> stream) {
            const int code = stream ? kLoadOk : kLoadNotFound;
            completion(std::move(stream), uri, code);
        },
        uri.text);
}

void DataStreamMgr::at_end_of_frame(uint32_t window_id, std::function<void()> task) const {
    TimeMgr::addEndFrameTask(std::move(task), owner_lookup_ ? owner_lookup_(window_id) : nullptr);
}

ObjectPtr<DataStream> DataStreamMgr::loadSync(uint32_t window_id, const Uri& uri) {
    ObjectPtr<DataStream> stream;
    sigBeforeLoad.emit(window_id, uri, stream);
    // A stream from a handler is returned as it is, without sigAfterLoad.
    if (stream) return stream;

    for (const ObjectPtr<DataLoader>& loader : loaders()) {
        stream = loader->loadSync(window_id, uri);
        if (stream) break;
    }
    // Emitted even when no loader had anything, so handlers must expect a null stream.
    sigAfterLoad.emit(window_id, uri, stream);
    // A stream without a block counts as not found, whereas an empty file has a block and passes.
    return stream && stream->data() ? stream : nullptr;
}

}  // namespace orvane
