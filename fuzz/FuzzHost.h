// The one engine that the targets which need a running plug-in share: a recording host that lives until
// the process exits, with one window.
#pragma once

#include <cstdlib>

#include "support/RecordingHost.h"

namespace orvane::fuzz {

inline test::RecordingHost& fuzz_host() {
    static test::RecordingHost* host = [] {
        auto* made = new test::RecordingHost();
        made->create_window();
        std::atexit([] { delete &test::RecordingHost::current(); });
        return made;
    }();
    return *host;
}

// What the host writes down of each input (its calls, log lines and errors) is of no use to the next one, and
// would pile up over a run.
inline void forget_records() {
    test::RecordingHost& host = fuzz_host();
    host.take_calls();
    host.take_log();
    host.take_problems();
    host.script_errors.clear();
}

inline test::TestWindow& fuzz_window() {
    return fuzz_host().window(1);
}

}  // namespace orvane::fuzz
