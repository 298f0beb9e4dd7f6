// The platform's file dialog, which file inputs open. The engine brings none: GlobalVar::setInputDelegate
// installs one, and until then a click on a file input does nothing.
#pragma once

#include <cstdint>

namespace orvane {

// The units of the two numbers are the delegate's; script gets them as they are.
struct FileRecord {
    const char* path;  // UTF-8; null stands for the empty path
    uint64_t size;
    uint64_t last_modified;
};
static_assert(sizeof(FileRecord) == 24, "delegates hand over arrays of these");

class IInputDelegate {
public:
    // The records are copied before it returns. A cancelled dialog has none.
    using Completion = void (*)(const FileRecord* files, int32_t count, void* context);

    // `filter` reads "Label|*.a;*.b|Label|*.*", and is good until this returns. The delegate calls
    // `completion` exactly once, from any thread, before the engine shuts down.
    virtual void open_file_dialog(const char* filter, bool multiple, void* context,
                                  Completion completion) = 0;

protected:
    ~IInputDelegate() = default;
};

}  // namespace orvane
