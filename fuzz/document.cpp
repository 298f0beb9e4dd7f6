// Compiled documents, loaded into a window as a page. Scripts in a page are compiled code, which the engine
// trusts as it trusts any page script; so script elements and handler attributes are renamed in place
// before the load, and what is read is the tree, its attributes and its style.
#include <cstring>
#include <vector>

#include "FuzzHost.h"
#include "common/public/string_util.h"
#include "core/helper/codec/compiled/compiled_document.h"

namespace {

// The bytes of a string in a buffer that the caller owns.
void rename(const flatbuffers::String* name) {
    const_cast<char*>(name->c_str())[0] = 'x';
}

void disarm_scripts(const orvane::fbsgen::Element& element, uint32_t depth) {
    using namespace orvane;
    if (depth > fbsgen::kMaxTableDepth) return;
    if (equals_ignore_case(fbsgen::text_of(element.tag()), "script")) rename(element.tag());
    if (element.attributes()) {
        for (const fbsgen::Attribute* attribute : *element.attributes()) {
            const std::string_view name = fbsgen::text_of(attribute->name());
            if (name.size() >= 2 && equals_ignore_case(name.substr(0, 2), "on")) rename(attribute->name());
        }
    }
    if (element.children()) {
        for (const fbsgen::Element* child : *element.children()) disarm_scripts(*child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    // Verification needs the bytes at a 4-byte boundary.
    std::vector<uint32_t> aligned((size + 3) / 4);
    if (size > 0) std::memcpy(aligned.data(), data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(aligned.data()), size);
    const fbsgen::DocumentRoot* page = fbsgen::verified_document(bytes);
    // Anything else would be handed to the page compiler, which is a program of its own.
    if (!page) return -1;
    if (page->root()) disarm_scripts(*page->root(), 0);

    test::TestWindow& window = fuzz::fuzz_window();
    window.load_html(bytes, "unity://ui/fuzzed.html");
    fuzz::fuzz_host().run_frames(2);
    fuzz::forget_records();
    return 0;
}
