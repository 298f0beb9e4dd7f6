// The sources that DataStreamMgr asks for a resource.
#pragma once

#include <cstdint>
#include <functional>

#include "core/helper/data/DataStream.h"
#include "core/helper/data/Uri.h"

namespace orvane {

// Result codes of a load; any other is the answering loader's own.
inline constexpr int kLoadOk = 0;
inline constexpr int kLoadNotFound = 404;

// The stream is null when nothing was read.
using LoadCompletion = std::function<void(ObjectPtr<DataStream> stream, const Uri& uri, int code)>;

// What a loader keeps of a request that it answers later.
struct LoadRequest {
    Uri uri;
    LoadCompletion completion;
};

// The host knows a loader by its object_id(). The base reads nothing.
class DataLoader : public ReferrenceObject<1> {
public:
    // True promises one call of `completion`, later, on the main thread; false promises none.
    virtual bool loadAsync(uint32_t window_id, const Uri& uri, LoadCompletion completion) { return false; }
    // Null when this loader cannot read the address. Workers call it too.
    virtual ObjectPtr<DataStream> loadSync(uint32_t window_id, const Uri& uri) { return nullptr; }

    // The completion is empty for an unknown id.
    virtual LoadRequest getRequest(int32_t request_id) { return {}; }
    virtual void removeRequest(int32_t request_id) {}
};

// Reads regular files alone, of no more than kLongestBody bytes.
class LocalFileLoader : public DataLoader {
public:
    ObjectPtr<DataStream> loadSync(uint32_t window_id, const Uri& uri) override {
        return uri.kind == UriScheme::File ? read_file_stream(uri.path, kLongestBody) : nullptr;
    }
};

}  // namespace orvane
