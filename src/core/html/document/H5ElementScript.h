// The script element. It runs its text, or else the file that "src" names, once, and then fires "load". A
// file that cannot be loaded fires "error" in its place, so that the scripts after it still run.
//
// While the page loads, scripts queue up in the document and run in order. One marked "immediate", and one
// inserted after the page's "load", runs as soon as its code is at hand; so does an "async" file.
#pragma once

#include "core/html/dom/H5ElementTag.h"

namespace orvane {

class DataStream;

class H5ElementScript final : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Script;

    explicit H5ElementScript(H5Document* document);
    ~H5ElementScript() override;

    // Takes a text node's text as the code. No child is ever inserted.
    ObjectPtr<H5Element> appendChild(H5Element* child) override;
    void append_built_child(H5Element& child) override { appendChild(&child); }
    void parse_attributes() override;
    void init() override;

    std::string get_src() const override { return src_; }
    // Also makes the script "async".
    void set_src(std::string_view source) override;

    // True while the file is on its way.
    bool is_waiting_for_file() const { return !ready_ && !failed_ && !src_.empty(); }
    // Runs the code, or reports the file that failed. Does nothing before either is known, and after it has
    // been done.
    void execute_script();

    bool parse_layout_styles(bool) override { return false; }
    static_assert(kKindBit & kOwnStyles);  // see kOwnStyles
    void apply_layout(float) override {}
    static_assert(kKindBit & kOwnPlacement);  // see kOwnPlacement
    bool paint(PaintContext&) override { return false; }

private:
    void load_source();
    void use_inline_code();
    void on_file_loaded(ObjectPtr<DataStream> stream, std::string_view url);

    std::string src_;
    std::string text_;         // the inline code, taken from the text child
    std::string source_name_;  // What errors call this code.
    ObjectPtr<DataStream> file_;
    bool attributes_parsed_ = false;
    bool runs_on_arrival_ = false;
    bool ready_ = false;
    bool failed_ = false;  // The file could not be loaded.
    bool executed_ = false;
};

}  // namespace orvane
