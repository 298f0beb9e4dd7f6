/*
 * Turns loads into numbered requests that the host answers through answer_load_request. A request
 * enters pending_ before the host is called, because the answer may come inside that very call;
 * the answer finds it by loader id and request id, removes it and runs its completion. loadAsync
 * puts its completion off to an end-of-frame task, while loadSync takes the answer on the spot and
 * turns to load_file when the host declines.
 */
#include "unityplugin/UnityLoader.h"

#include "common/public/log.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/time/TimeMgr.h"
#include "platform/thread.h"

namespace orvane::unityPlugin {
namespace {

ObjectPtr<DataStream> copy_host_buffer(const HostBuffer* buffer) {
    // A missing buffer gives an empty stream, not a null one, so a success without bytes still
    // differs from a failure.
    if (!buffer || !buffer->data) return make_object<DataStream>();
    return make_object<DataStream>(buffer->data, buffer->size);
}

}  // namespace

bool UnityLoader::loadAsync(uint32_t window_id, const Uri& uri, LoadCompletion completion) {
    // What an answer sets off (a page built, its scripts and callbacks, the requests of its sheets) waits for
    // the next tick: a host answers from a loop over its own queue of requests, or from inside request_load
    // while the script that asked is still running.
    const auto answered = std::make_shared<bool>(false);
    // The flag is shared rather than captured by reference, because the answer may come long after
    // this method has returned.
    const uint32_t id =
        add_request(uri, [answered, completion](ObjectPtr<DataStream> stream, const Uri& uri, int code) {
            *answered = true;
            TimeMgr::addEndFrameTask([=] { completion(stream, uri, code); }, nullptr);
        });

    const bool accepted =
        getHostCallbacks().request_load(window_id, object_id(), id, HostText(uri.text).c_str());
    // An answer given inside request_load counts even when the host then declines.
    if (*answered) return true;
    // A late answer to a declined request then finds nothing pending.
    if (!accepted) removeRequest(id);
    return accepted;
}

ObjectPtr<DataStream> UnityLoader::loadSync(uint32_t window_id, const Uri& uri) {
    // An accepted request ends the load even when its stream is null, so a failure there does not
    // lead to load_file.
    if (auto answer = request_at_once(window_id, uri)) return *answer;

    const HostCallbacks& host = getHostCallbacks();
    const HostText url(uri.text);
    HostBuffer buffer{};
    const int32_t token = host.load_file(window_id, url.c_str(), &buffer);
    if (!buffer.data) return nullptr;
    // The stream has to be made before unload_file gives the buffer back to the host.
    ObjectPtr<DataStream> stream = copy_host_buffer(&buffer);
    host.unload_file(window_id, url.c_str(), token, &buffer);
    return stream;
}

std::optional<ObjectPtr<DataStream>> UnityLoader::request_at_once(uint32_t window_id, const Uri& uri) {
    const auto request_load_sync = getHostCallbacks().request_load_sync;
    if (!request_load_sync) return std::nullopt;

    ObjectPtr<DataStream> result;
    // The completion writes to a local, so the request must leave pending_ before this method
    // returns.
    const uint32_t id = add_request(
        uri, [&result](ObjectPtr<DataStream> stream, const Uri&, int) { result = std::move(stream); });
    {
        const std::lock_guard guard(lock_);
        // Noted before the host is called, since an answer given off the main thread is refused
        // unless is_answered_here finds this entry.
        answering_threads_[id] = std::this_thread::get_id();
    }
    const bool accepted = request_load_sync(window_id, HostText(uri.text).c_str(), object_id(), id);
    {
        const std::lock_guard guard(lock_);
        answering_threads_.erase(id);
    }
    // After an answer the request is already gone and this changes nothing; without one it drops
    // the completion that refers to result.
    removeRequest(id);
    return accepted ? std::optional(result) : std::nullopt;
}

bool UnityLoader::is_answered_here(uint32_t request_id) {
    const std::lock_guard guard(lock_);
    const auto found = answering_threads_.find(request_id);
    return found != answering_threads_.end() && found->second == std::this_thread::get_id();
}

uint32_t UnityLoader::add_request(const Uri& uri, LoadCompletion completion) {
    const std::lock_guard guard(lock_);
    pending_[++last_request_id_] = {uri, std::move(completion)};
    return last_request_id_;
}

// Returns a copy, so the completion can run without the lock. An unknown id gives an empty
// completion, which answer_load_request takes as not pending.
LoadRequest UnityLoader::getRequest(int32_t request_id) {
    const std::lock_guard guard(lock_);
    const auto found = pending_.find(request_id);
    return found == pending_.end() ? LoadRequest() : found->second;
}

// Locals are destroyed in reverse order, so the node outlives the guard. Captures destroyed under
// the lock would deadlock if they came back to this loader.
void UnityLoader::removeRequest(int32_t request_id) {
    decltype(pending_)::node_type removed;  // Destroyed after the lock is released.
    const std::lock_guard guard(lock_);
    removed = pending_.extract(request_id);
}

void answer_load_request(uint32_t loader_id, uint32_t request_id, int32_t error_code,
                         const HostBuffer* data) {
    Container* container = Container::get();
    const ObjectPtr<DataLoader> loader =
        container ? container->data_stream_mgr().findLoader(loader_id) : nullptr;
    if (!is_main_thread()) {
        // A loader that was not found casts to null and is refused here as well.
        auto* host_loader = dynamic_cast<UnityLoader*>(loader.get());
        if (!host_loader || !host_loader->is_answered_here(request_id)) {
            log::error(
                "OvDispatchCallback: called on a thread other than the one that called OvInitPlugin, "
                "for no request_load_sync waiting on that thread, so it does nothing");
            return;
        }
    }
    if (!loader) return;
    const LoadRequest request = loader->getRequest(request_id);
    if (!request.completion) return;
    // Removed first: the completion calls back into the host, which must not be able to answer again.
    loader->removeRequest(request_id);
    request.completion(error_code == kLoadOk ? copy_host_buffer(data) : nullptr, request.uri, error_code);
}

}  // namespace orvane::unityPlugin
