// The page compiler's HTML input: any text either fails with a reason or gives a document that the engine's
// reader accepts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/helper/codec/compiled/compiled_document.h"
#include "ofbs/page_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    ofbs::Warnings warnings;
    std::string compiled;
    try {
        compiled = ofbs::compile_page(html, warnings);
    } catch (const ofbs::Failure&) {
        return 0;
    }
    // Verification needs the bytes at a 4-byte boundary.
    std::vector<uint32_t> aligned((compiled.size() + 3) / 4);
    if (!compiled.empty()) std::memcpy(aligned.data(), compiled.data(), compiled.size());
    if (!orvane::fbsgen::verified_document(
            {reinterpret_cast<const char*>(aligned.data()), compiled.size()})) {
        std::fprintf(stderr, "The compiled page does not pass verification.\n");
        std::abort();
    }
    return 0;
}
