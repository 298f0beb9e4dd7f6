// Counts what may change what a page shows between two of its frames: calls from the host, script, timers,
// tasks and completed loads. A page that none of them reached since it was last painted would be painted the
// same again, so its window may keep that frame. Counting too often costs a repaint and counting too seldom
// would keep a stale frame: a path that is not sure counts.
#pragma once

#include <cstdint>

namespace orvane::activity {

void note();
uint64_t count();

}  // namespace orvane::activity
