// Reference-counted objects, with the strong and weak pointers that hold them.
#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <source_location>
#include <type_traits>
#include <utility>

#include "common/public/WeakHandle.h"
#include "common/public/km_alloc.h"
#include "platform/compiler.h"

namespace orvane {

// The empty root of all counted objects.
class ObjectBase : public TrackedAllocation {};

// ReferrenceObject<0> is for objects of the main thread, ReferrenceObject<1> for objects that workers or
// the host hold too.
//
// An object is born with count 0, so its constructor must not put `this` into a temporary ObjectPtr.
// Weak references read null from the moment the last strong one goes, before any destructor runs.
template <int ThreadShared>
class ReferrenceObject : public ObjectBase {
public:
    static constexpr bool kThreadShared = ThreadShared != 0;

    ReferrenceObject() : handle_(kThreadShared ? WeakHandle::create_locked() : WeakHandle::create()) {}
    // A copy is a new object: it has its own count and identity.
    ReferrenceObject(const ReferrenceObject&) : ReferrenceObject() {}
    ReferrenceObject& operator=(const ReferrenceObject&) { return *this; }
    virtual ~ReferrenceObject() { release_handle(); }

    void addRef() { ++count_; }
    // Takes a reference unless nobody owns the object.
    bool try_add_ref();
    // Drops one reference; true when that destroyed the object.
    virtual bool release();

    uint32_t ref_count() const { return static_cast<uint32_t>(count_); }
    uint64_t weak_handle() const { return handle_; }
    // Unique in the process and never 0.
    uint32_t object_id() const { return WeakHandle::object_id(handle_); }

private:
    void release_handle() {
        kThreadShared ? WeakHandle::release_locked(handle_) : WeakHandle::release(handle_);
    }

    std::conditional_t<kThreadShared, std::atomic<int32_t>, int32_t> count_{0};
    const uint64_t handle_;
};

extern template class ReferrenceObject<0>;
extern template class ReferrenceObject<1>;

// Owns one reference to a counted object, or is null.
template <class T>
class ObjectPtr {
public:
    ObjectPtr() = default;
    ObjectPtr(std::nullptr_t) {}
    ObjectPtr(T* object) : object_(object) {
        if (object_) object_->addRef();
    }
    ObjectPtr(const ObjectPtr& other) : ObjectPtr(other.object_) {}
    ObjectPtr(ObjectPtr&& other) noexcept : object_(other.detach()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ObjectPtr(const ObjectPtr<U>& other) : ObjectPtr(other.get()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ObjectPtr(ObjectPtr<U>&& other)
    noexcept : object_(other.detach()) {}
    ~ObjectPtr() { reset(); }

    // The old object is released last, when this pointer already holds the new one.
    ObjectPtr& operator=(ObjectPtr other) noexcept {
        swap(other);
        return *this;
    }

    // Takes over a reference that the caller already owns.
    static ObjectPtr adopt(T* object) {
        ObjectPtr result;
        result.object_ = object;
        return result;
    }
    // Hands the reference to the caller.
    [[nodiscard]] T* detach() { return std::exchange(object_, nullptr); }

    void reset() {
        if (T* object = detach()) object->release();
    }
    void swap(ObjectPtr& other) noexcept { std::swap(object_, other.object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    bool operator==(std::nullptr_t) const { return object_ == nullptr; }
    template <class U>
    bool operator==(U* other) const {
        return object_ == other;
    }
    template <class U>
    bool operator==(const ObjectPtr<U>& other) const {
        return object_ == other.get();
    }
    std::strong_ordering operator<=>(const ObjectPtr& other) const {
        return std::compare_three_way()(object_, other.object_);
    }

private:
    T* object_ = nullptr;
};

// Points at a counted object without keeping it alive. Copying and get() work where T is only declared.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* object) : object_(object) {
        if (object) handle_ = object->weak_handle() | (T::kThreadShared ? kInSharedTable : 0);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> WeakPtr(const ObjectPtr<U>& object) : WeakPtr(object.get()) {}

    // Null once the object is dead.
    T* get() const {
        const bool alive = (handle_ & kInSharedTable) ? WeakHandle::is_alive_locked(handle_ & ~kInSharedTable)
                                                      : WeakHandle::is_alive(handle_);
        return alive ? object_ : nullptr;
    }

    // A strong reference, or null. For a shared object this is the only safe access from another thread.
    ObjectPtr<T> lock() const {
        std::unique_lock<std::recursive_mutex> guard;
        if constexpr (T::kThreadShared) guard = std::unique_lock(WeakHandle::shared_table_lock());
        T* object = get();
        return object && object->try_add_ref() ? ObjectPtr<T>::adopt(object) : nullptr;
    }

    void reset() { *this = WeakPtr(); }
    bool expired() const { return get() == nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    // Stays readable after the object has died; 0 for an empty pointer.
    uint32_t object_id() const { return WeakHandle::object_id(handle_); }

    bool operator==(const WeakPtr& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return expired(); }

private:
    static constexpr uint64_t kInSharedTable = uint64_t{1} << 63;

    T* object_ = nullptr;
    uint64_t handle_ = 0;
};

// Creates a counted object. Its allocation tag names its type.
template <class T, class... Args>
ObjectPtr<T> make_object(Args&&... args) {
    const TrackedAllocation::Site site{OV_FUNCTION_NAME};
    return ObjectPtr<T>(new (site) T(std::forward<Args>(args)...));
}

template <class T, class U>
ObjectPtr<T> static_object_cast(const ObjectPtr<U>& object) {
    return ObjectPtr<T>(static_cast<T*>(object.get()));
}

}  // namespace orvane

template <class T>
struct std::hash<orvane::ObjectPtr<T>> {
    size_t operator()(const orvane::ObjectPtr<T>& object) const { return std::hash<T*>()(object.get()); }
};
