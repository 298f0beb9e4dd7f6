// Addresses: a base, a NUL, then a reference to resolve against it.
#include "core/helper/data/Uri.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvane::fuzz::FuzzInput input(data, size);
    const orvane::Uri base(input.text(4096));
    const std::string resolved = base.resolve(input.rest());
    // What an address resolves to is read as an address in turn, and resolves from itself to itself.
    const orvane::Uri again(resolved);
    again.resolve("");
    again.resolve("./x/../y?q#f");
    return 0;
}
