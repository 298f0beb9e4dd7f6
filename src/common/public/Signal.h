// Listener lists for native notifications.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orvane {

// The value to keep in a connection id while it is not connected.
inline constexpr int kNotConnected = -1;

// An emission calls the listeners that were connected when it began, in connection order. So a listener may
// connect, disconnect, emit again or destroy the signal's owner; but one that was disconnected meanwhile
// is still called, and should therefore capture a WeakPtr rather than `this`. Emitting does not allocate.
template <class Mutex, class... Args>
class BasicSignal {
public:
    BasicSignal() = default;
    BasicSignal(const BasicSignal&) = delete;
    BasicSignal& operator=(const BasicSignal&) = delete;

    // Returns the connection's id. Ids count up from 0 and are never reused.
    template <class Listener>
    int connect(Listener listener) {
        if constexpr (std::is_invocable_v<const Listener&, Args&...>) {
            return add(std::move(listener));
        } else {
            // What a listener changes in its own captures lasts for that call only.
            return add([listener](Args... args) { Listener{listener}(args...); });
        }
    }

    // Ignores ids that are not connected.
    void disconnect(int id) {
        edit([id](List& list) {
            std::erase_if(list, [id](const Connection& each) { return each.id == id; });
        });
    }

    void emit(Args... args) const {
        const std::shared_ptr<const List> listeners = snapshot();
        if (!listeners) return;
        for (const Connection& connection : *listeners) connection.listener(args...);
    }

    bool empty() const {
        const std::shared_ptr<const List> listeners = snapshot();
        return !listeners || listeners->empty();
    }

private:
    struct Connection {
        int id;
        std::function<void(Args...)> listener;
    };
    using List = std::vector<Connection>;

    int add(std::function<void(Args...)> listener) {
        int id = kNotConnected;
        edit([&](List& list) {
            id = next_id_++;
            list.push_back({id, std::move(listener)});
        });
        return id;
    }

    // Running emissions share the current list, so a change replaces it.
    template <class Change>
    void edit(Change change) {
        std::shared_ptr<const List> previous;  // Destroyed after the lock is released.
        const std::lock_guard guard(mutex_);
        auto list = connections_ ? std::make_shared<List>(*connections_) : std::make_shared<List>();
        change(*list);
        previous = std::exchange(connections_, std::move(list));
    }

    std::shared_ptr<const List> snapshot() const {
        const std::lock_guard guard(mutex_);
        return connections_;
    }

    std::shared_ptr<const List> connections_;
    int next_id_ = 0;
    [[no_unique_address]] mutable Mutex mutex_;
};

struct NoMutex {
    void lock() {}
    void unlock() {}
};

// For the main thread.
template <class... Args>
using Signal = BasicSignal<NoMutex, Args...>;

// May be emitted by workers while the main thread connects. Its listeners must be thread-safe.
template <class... Args>
using SharedSignal = BasicSignal<std::mutex, Args...>;

}  // namespace orvane
