/*
 * Numbers threads from 1 up, in the order in which they first ask, and remembers the main one's
 * number, 0 until it is recorded.
 */
#include "platform/thread.h"

#include <atomic>

#include "platform/native.h"

namespace orvane {
namespace {

std::atomic<uint32_t> g_last_thread_id{0};
std::atomic<uint32_t> g_main_thread_id{0};

}  // namespace

uint32_t getCurrentThreadId() {
    thread_local const uint32_t id = ++g_last_thread_id;
    return id;
}

void recordMainThreadId() {
    g_main_thread_id = getCurrentThreadId();
    native::record_main_thread();
}

uint32_t getMainThreadId() {
    return g_main_thread_id;
}

}  // namespace orvane
