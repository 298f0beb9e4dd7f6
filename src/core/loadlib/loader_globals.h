// loadlib, unloadlib and the functions that manage the search path.
#pragma once

struct JSContext;

namespace orvane::loadlib {

void define_loader_globals(JSContext* ctx);

}  // namespace orvane::loadlib
