#pragma once

#include <string>
#include <vector>

#include "Plugin.h"

namespace loader {

// Runs the page that `arguments` name, given as orvane-host takes them, and prints its log as orvane-host
// does. Returns 0, 1 when a load failed or a script error was reported, 2 for options it cannot honour.
int run_page(Plugin& plugin, const std::vector<std::string>& arguments);

}  // namespace loader
