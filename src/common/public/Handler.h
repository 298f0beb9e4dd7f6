// The base of resources that live on the host's side: images, frame buffers, slot attachments.
#pragma once

#include <functional>

#include "common/public/km_object.h"

namespace orvane {

class Handler : public ReferrenceObject<1> {
public:
    using Callback = std::function<void(bool success)>;

    Handler() = default;
    explicit Handler(int host_id) : handle_(host_id) {}
    explicit Handler(void* native) : handle_(reinterpret_cast<intptr_t>(native)) {}

    int getId() const { return static_cast<int>(handle_); }
    int64_t getHandle() const { return handle_; }
    bool isValid() const { return handle_ != 0; }
    void setId(int host_id) { handle_ = host_id; }
    void setHandle(void* native) { handle_ = reinterpret_cast<intptr_t>(native); }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Tells whoever waits for the resource that the host has finished with it.
    virtual void notify(bool success) {
        // The callback may replace itself or drop this handler.
        if (const Callback callback = callback_) callback(success);
    }

private:
    int64_t handle_ = 0;  // A host id or a native pointer; 0 is no resource.
    Callback callback_;
};

}  // namespace orvane
