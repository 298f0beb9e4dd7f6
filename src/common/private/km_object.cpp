#include "common/public/km_object.h"

namespace orvane {

template <int ThreadShared>
bool ReferrenceObject<ThreadShared>::try_add_ref() {
    int32_t count = count_;
    if constexpr (kThreadShared) {
        while (count > 0 && !count_.compare_exchange_weak(count, count + 1)) {
        }
    } else if (count > 0) {
        ++count_;
    }
    return count > 0;
}

template <int ThreadShared>
bool ReferrenceObject<ThreadShared>::release() {
    if (--count_ > 0) return false;
    release_handle();
    // A destructor that takes a passing reference to its own object must not start a second deletion.
    constexpr int32_t kBeingDestroyed = INT32_MAX / 2;
    count_ = kBeingDestroyed;
    delete this;
    return true;
}

template class ReferrenceObject<0>;
template class ReferrenceObject<1>;

}  // namespace orvane
