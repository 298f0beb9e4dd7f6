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

inline test::TestWindow& fuzz_window() {
    return fuzz_host().window(1);
}

}  // namespace orvane::fuzz
