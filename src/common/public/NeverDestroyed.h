// Process-wide state that stays usable while static objects are being destroyed.
#pragma once

#include <new>

namespace orvane {

// For a function-local static: `static NeverDestroyed<Table> table; return *table;`
template <class T>
class NeverDestroyed {
public:
    template <class... Args>
    explicit NeverDestroyed(Args&&... args) : object_(::new (storage_) T(static_cast<Args&&>(args)...)) {}

    T& operator*() { return *object_; }
    T* operator->() { return object_; }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
    T* const object_;
};

}  // namespace orvane
