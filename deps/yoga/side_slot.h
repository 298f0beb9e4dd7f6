/* What we add to yoga's node: a function that hardly any node has, such as the print function that only a
 * debugging print of the tree calls, kept in a table by node rather than in every node. The slot is a byte of
 * the node that tells whether the table holds its function; a copy of the node copies the function, as a copy
 * of the field did, and a node that goes takes its entry with it. */
#pragma once

#include <mutex>
#include <unordered_map>

/* `Function` is a union of function pointers whose `noContext` member is null for none. */
template <class Function>
class YGSideSlot {
public:
    YGSideSlot() = default;
    YGSideSlot(const YGSideSlot& other) { take(other); }
    YGSideSlot& operator=(const YGSideSlot& other) {
        if (this != &other) {
            clear();
            take(other);
        }
        return *this;
    }
    ~YGSideSlot() { clear(); }

    Function get() const {
        if (!held_) return Function{nullptr};
        const std::lock_guard<std::mutex> lock(mutex());
        return table().at(this);
    }
    void set(const Function function) {
        if (function.noContext == nullptr) {
            clear();
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex());
        table()[this] = function;
        held_ = true;
    }

private:
    /* Never destroyed, so that a node that outlives the statics can still go. */
    static std::unordered_map<const YGSideSlot*, Function>& table() {
        static auto* functions = new std::unordered_map<const YGSideSlot*, Function>();
        return *functions;
    }
    static std::mutex& mutex() {
        static auto* lock = new std::mutex();
        return *lock;
    }

    void take(const YGSideSlot& other) {
        if (other.held_) set(other.get());
    }
    void clear() {
        if (!held_) return;
        const std::lock_guard<std::mutex> lock(mutex());
        table().erase(this);
        held_ = false;
    }

    bool held_ = false;
};
