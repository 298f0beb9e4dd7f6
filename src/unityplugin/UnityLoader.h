// Offers loads to the host, which serves them from the game's own asset system.
#pragma once

#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "core/helper/data/DataLoader.h"
#include "unityplugin/HostCallbacks.h"

namespace orvane::unityPlugin {

class UnityLoader final : public DataLoader {
public:
    bool loadAsync(uint32_t window_id, const Uri& uri, LoadCompletion completion) override;
    ObjectPtr<DataStream> loadSync(uint32_t window_id, const Uri& uri) override;
    LoadRequest getRequest(int32_t request_id) override;
    void removeRequest(int32_t request_id) override;

    // Whether the request is a request_load_sync that waits for its answer on the calling thread.
    bool is_answered_here(uint32_t request_id);

private:
    uint32_t add_request(const Uri& uri, LoadCompletion completion);
    // Nothing when the host declines; a null stream when it accepts and fails.
    std::optional<ObjectPtr<DataStream>> request_at_once(uint32_t window_id, const Uri& uri);

    // Workers make requests too. Never held while the host or a completion is called.
    std::mutex lock_;
    uint32_t last_request_id_ = 0;
    std::unordered_map<uint32_t, LoadRequest> pending_;
    std::unordered_map<uint32_t, std::thread::id> answering_threads_;  // Of the requests made at once.
};

// Completes a loader's request with the host's answer, unless it is not pending. Off the host's thread, only
// a request_load_sync made on the calling thread is answered, and anything else is refused with an error.
void answer_load_request(uint32_t loader_id, uint32_t request_id, int32_t error_code, const HostBuffer* data);

}  // namespace orvane::unityPlugin
