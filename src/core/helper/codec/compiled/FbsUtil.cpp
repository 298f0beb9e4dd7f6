#include "core/helper/codec/compiled/FbsUtil.h"

#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/helper/codec/compiled/compiled_document.h"
#include "embedded/ofbs_missing.html.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace orvane {
namespace {

using NodeOffset = flatbuffers::Offset<fbsgen::Element>;

// Starting a process can fail for a moment while the system is short of something. Only a start that failed
// is tried again: a tool that ran, whatever it wrote, is never run twice.
constexpr int kStartAttempts = 3;

// The page cannot ask where the tool was looked for, so the list is written into its tree.
class SearchListPageWriter {
public:
    explicit SearchListPageWriter(const std::vector<std::string>& directories) : directories_(directories) {}

    ObjectPtr<DataStream> write(const fbsgen::DocumentRoot& page) {
        fbsgen::FinishDocumentRootBuffer(builder_, fbsgen::CreateDocumentRoot(builder_, copy(*page.root())));
        return make_object<DataStream>(builder_.GetBufferPointer(), builder_.GetSize());
    }

private:
    using Attributes = std::vector<flatbuffers::Offset<fbsgen::Attribute>>;

    NodeOffset text(const char* content) {
        return fbsgen::CreateElementDirect(builder_, nullptr, fbsgen::kTextNode, content);
    }

    NodeOffset element(const char* tag, const Attributes& attributes,
                       const std::vector<NodeOffset>& children) {
        return fbsgen::CreateElementDirect(builder_, tag, fbsgen::kElementNode, nullptr, &attributes,
                                           &children);
    }

    NodeOffset copy(const fbsgen::Element& node) {
        if (node.node_type() == fbsgen::kTextNode) return text(node.text()->c_str());
        Attributes attributes;
        std::vector<NodeOffset> children;
        for (const fbsgen::Element* child : *node.children()) children.push_back(copy(*child));
        for (const fbsgen::Attribute* attribute : *node.attributes()) {
            attributes.push_back(fbsgen::CreateAttributeDirect(builder_, attribute->name()->c_str(),
                                                               attribute->value()->c_str()));
            if (fbsgen::text_of(attribute->value()) == "searchList") append_directories(children);
        }
        return element(node.tag()->c_str(), attributes, children);
    }

    void append_directories(std::vector<NodeOffset>& children) {
        for (const std::string& directory : directories_) {
            if (!children.empty()) children.push_back(element("br", {}, {}));
            children.push_back(element("text", {}, {text(directory.c_str())}));
        }
    }

    const std::vector<std::string>& directories_;
    flatbuffers::FlatBufferBuilder builder_;
};

std::vector<std::string> default_search_list() {
    std::string module_directory(path_directory(getModulePath()));
    if (module_directory.size() > 1) module_directory.pop_back();
    const std::string current = getCurrentDirectory();
    return {module_directory, current, current + "/samples", current + "/test"};
}

}  // namespace

FbsUtil::FbsUtil() : FbsUtil(default_search_list()) {}

ObjectPtr<DataStream> FbsUtil::compile_html(std::string_view text, std::string_view page) const {
    const std::string_view name = page.empty() ? "an HTML page" : page;
    if (ObjectPtr<DataStream> document = run_tool({}, text, name)) return document;
    // The built-in page says so only at the info level, and a host may show no more than warnings.
    log::error("ofbs not found, so the built-in page that says so stands for %.*s; it was looked for in %s.",
               static_cast<int>(name.size()), name.data(), join_string(search_list_, ", ").c_str());
    return missing_tool_page();
}

ObjectPtr<DataStream> FbsUtil::compile_script(std::string_view text, bool is_module,
                                              std::string_view source) const {
    ObjectPtr<DataStream> script =
        run_tool({is_module ? "--mjs" : "--js"}, text, source.empty() ? "a script" : source);
    // Once: a page may hold many scripts, and each would say the same.
    if (!script && !told_missing_.exchange(true))
        log::error(
            "ofbs not found, so script text does not run: compile it beforehand with ofbs --js or --mjs.");
    return script;
}

ObjectPtr<DataStream> FbsUtil::run_tool(std::vector<std::string> arguments, std::string_view input,
                                        std::string_view source) const {
    const std::string tool = find_program("ofbs", search_list_);
    if (tool.empty()) return nullptr;
    arguments.insert(arguments.end(), {"--src", "stdin", "--out", "stdout"});
    const auto mebibytes = static_cast<int64_t>(input.size() >> 20);
    FilterTimeLimit time_limit{base_time_limit_ + std::chrono::seconds(mebibytes)};
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        std::string errors;
        if (const std::optional<std::string> output =
                run_filter(tool, arguments, input, &errors, &time_limit)) {
            // Like a refusal: the caller's format check rejects the empty result.
            if (time_limit.exceeded) {
                log::error("ofbs took longer than %.1f s over %.*s and was ended.",
                           std::chrono::duration<double>(time_limit.most).count(),
                           static_cast<int>(source.size()), source.data());
                return make_object<DataStream>();
            }
            // The tool gives nothing for what it refuses, and says why on its error output. Warnings beside
            // a result are the script's own, which it raises when it runs.
            const std::string_view reason = trimmed(errors);
            if (output->empty() && !reason.empty())
                log::error("%.*s", static_cast<int>(reason.size()), reason.data());
            return make_object<DataStream>(*output);
        }
    }
    // The caller's format check rejects the empty result; without this line nobody would learn why.
    log::error("Could not start %s.", tool.c_str());
    return make_object<DataStream>();
}

ObjectPtr<DataStream> FbsUtil::missing_tool_page() const {
    return SearchListPageWriter(search_list_).write(*fbsgen::GetDocumentRoot(kOfbsMissingPage.data()));
}

}  // namespace orvane
