// Asks the input delegate for files, on behalf of a file input.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/html/events/FileScriptBinding.h"

namespace orvane {

using FileList = std::vector<ObjectPtr<FileScriptBinding>>;

// `accept` lists extensions and media types, separated by commas. `on_picked` is called on the host thread in
// a later tick, and only if there is a delegate and the player chose something.
void pick_files(std::string_view accept, bool multiple, std::function<void(FileList)> on_picked);

}  // namespace orvane
