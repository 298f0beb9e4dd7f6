// The data loader for http and https addresses.
#pragma once

#include "core/helper/data/DataLoader.h"

namespace orvane::net {

class LibCurlRequest;
class LibCurlService;

// A stream carries the response's headers and its status. A load without one has curl's result as its code,
// or the HTTP status when the server refused.
class LCSLoader final : public DataLoader {
public:
    explicit LCSLoader(LibCurlService& service);

    bool loadAsync(uint32_t window_id, const Uri& uri, LoadCompletion completion) override;
    // On a worker, this waits for ticks of the main thread.
    ObjectPtr<DataStream> loadSync(uint32_t window_id, const Uri& uri) override;

private:
    // Null when the transfer could not be started; the completion is then dropped.
    ObjectPtr<LibCurlRequest> start(uint32_t window_id, const Uri& uri, LoadCompletion completion);
    ObjectPtr<DataStream> load_through_main_thread(uint32_t window_id, const Uri& uri);

    WeakPtr<LibCurlService> service_;  // For the main thread.
};

}  // namespace orvane::net
