/*
 * Formats printf-style messages and hands them to the one ILogImplement that the host has set. The
 * print and engine functions meet in vprint, which formats into a fixed buffer and calls output.
 * With no implementation set, messages are dropped without an error.
 */
#include "common/public/log.h"

#include <atomic>

#include "common/public/string_util.h"
#include "platform/c_locale.h"

namespace orvane::log {
namespace {

std::atomic<ILogImplement*> g_implementation{nullptr};

OV_PRINTF(4, 0)
void vprint(uint64_t context, ELogChannel channel, ELogLevel level, const char* format, va_list arguments) {
    // Spares the formatting when nobody listens; output loads the pointer again for itself.
    if (!g_implementation.load()) return;
    char text[4096];
    if (vformat_c_locale(text, sizeof(text), format, arguments) >= 0) output(context, channel, level, text);
}

}  // namespace

// Only the pointer is kept, so the implementation must live until it has been replaced and calls
// already using it have returned.
void setImplement(ILogImplement* implementation) {
    g_implementation = implementation;
}

void output(uint64_t context, ELogChannel channel, ELogLevel level, const char* text) {
    // One load serves both the test and the call, so a change in between cannot turn the pointer
    // null.
    ILogImplement* implementation = g_implementation.load();
    if (!implementation) return;
    // Hosts are promised UTF-8, and script text need not be.
    std::string storage;
    // The text passed on may point into storage, which therefore has to live through the write.
    implementation->write(context, channel, level, replace_lone_surrogates(text, storage));
}

bool is_heard() {
    const ILogImplement* implementation = g_implementation.load();
    return implementation && implementation->is_heard();
}

void print(uint64_t context, ELogChannel channel, ELogLevel level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vprint(context, channel, level, format, arguments);
    va_end(arguments);
}

#define OV_DEFINE_ENGINE_LOG(function, level)                                \
    void function(const char* format, ...) {                                 \
        va_list arguments;                                                   \
        va_start(arguments, format);                                         \
        vprint(0, ELogChannel::Engine, ELogLevel::level, format, arguments); \
        va_end(arguments);                                                   \
    }

OV_DEFINE_ENGINE_LOG(debug, Debug)
OV_DEFINE_ENGINE_LOG(info, Info)
OV_DEFINE_ENGINE_LOG(warning, Warning)
OV_DEFINE_ENGINE_LOG(error, Error)

#undef OV_DEFINE_ENGINE_LOG

}  // namespace orvane::log
