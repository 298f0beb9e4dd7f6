#include "core/html/document/H5ElementScript.h"

#include "common/public/Profiler.h"
#include "common/public/log.h"
#include "core/helper/data/DataStream.h"
#include "core/helper/data/Uri.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/mutation/MutationReporting.h"
#include "core/script/ScriptState.h"

namespace orvane {

H5ElementScript::H5ElementScript(H5Document* document) : H5ElementTag(document, WithLayout::No) {
    add_kind(kKindBit);
}

H5ElementScript::~H5ElementScript() = default;

ObjectPtr<H5Element> H5ElementScript::appendChild(H5Element* child) {
    if (child && child->is_kind(ElementKind::Text)) {
        text_ = child->get_text_content();
        use_inline_code();
    }
    return nullptr;
}

void H5ElementScript::parse_attributes() {
    if (std::exchange(attributes_parsed_, true)) return;
    H5Element::parse_attributes();
    // A source that script has assigned is already on its way.
    if (!src_.empty()) return;
    src_ = get_attribute("src"_atom);
    runs_on_arrival_ = hasAttribute(Atom("async"));
    load_source();
}

void H5ElementScript::init() {
    H5ElementTag::init();
    H5Document* document = get_document();
    if (!document) return;
    if (!document->is_loaded() && !hasAttribute(Atom("immediate"))) {
        document->add_pending_script(*this);
        return;
    }
    runs_on_arrival_ = true;
    execute_script();
}

void H5ElementScript::set_src(std::string_view source) {
    const std::string previous = std::exchange(src_, std::string(source));
    runs_on_arrival_ = true;
    load_source();
    report_attribute_changed(*this, "src", previous);
}

void H5ElementScript::load_source() {
    if (!text_.empty()) return use_inline_code();
    H5DocumentContainer* container = get_container();
    if (src_.empty() || !container) return;
    ready_ = false;
    failed_ = false;
    container->load_resource(src_, this, [this](ObjectPtr<DataStream> stream, const Uri& uri, int) {
        on_file_loaded(std::move(stream), uri.text);
    });
}

void H5ElementScript::use_inline_code() {
    source_name_ = get_handler_source_name();
    ready_ = true;
}

void H5ElementScript::on_file_loaded(ObjectPtr<DataStream> stream, std::string_view url) {
    if (stream) {
        source_name_ = url;
        file_ = std::move(stream);
        ready_ = true;
    } else {
        log::error("Can't load script file %s.", src_.c_str());
        failed_ = true;
    }
    if (runs_on_arrival_ && get_parent_element()) execute_script();
}

void H5ElementScript::execute_script() {
    OV_PROFILE_ZONE("orvane::H5ElementScript::execute_script");
    script::ScriptState* state = get_window() ? get_container()->get_script_state() : nullptr;
    if (!(ready_ || failed_) || executed_ || !state) return;
    executed_ = true;

    // The code may remove this element, or replace its text and source.
    const ObjectPtr<H5ElementScript> self(this);
    if (!ready_) {
        fire_event("onerror");
        return;
    }
    const ObjectPtr<DataStream> file = std::move(file_);
    const std::string source_name = source_name_;
    if (!text_.empty()) {
        state->eval(std::string(text_), source_name);
    } else if (file) {
        state->eval(file->view(), source_name);
    }
    fire_event("onload");
}

}  // namespace orvane
