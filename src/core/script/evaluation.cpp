#include "core/script/evaluation.h"

#include "common/public/activity.h"
#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/helper/codec/compiled/FbsUtil.h"
#include "core/helper/data/DataStream.h"
#include "core/helper/services/Container.h"
#include "core/script/ContextRecord.h"
#include "core/script/ElementEvent.h"
#include "core/script/ScriptBuffer.h"
#include "core/script/ScriptState.h"
#include "quickjs_ext.h"

namespace orvane::script {
namespace {

// An error inside an "onerror" handler is reported to the page once more; beyond that it is only logged.
constexpr int kMaxNestedErrorReports = 2;

void keep_source_map(JSContext* ctx, const ScriptBuffer& buffer, const std::string& file_name) {
    const std::span<const uint8_t> record = buffer.source_map_record();
    ScriptState* state = get_script_state(ctx);
    if (!state || record.empty()) return;
    if (auto map = SourceMap::parse_line_map({reinterpret_cast<const char*>(record.data()), record.size()})) {
        state->source_maps.insert_or_assign(file_name, std::move(*map));
    }
}

JSValue eval_container(JSContext* ctx, const ScriptBuffer& buffer, const std::string& file_name,
                       EvalMode mode) {
    // First, so that the errors of the file's own top level are mapped too.
    keep_source_map(ctx, buffer, file_name);
    activity::note();
    const auto evaluate = mode == EvalMode::Run ? JS_EvalBytecodeBlob : JS_LoadBytecodeBlob;
    return evaluate(ctx, file_name.c_str(), buffer.container().data(), buffer.container().size());
}

// Describing a value runs script, which may throw in turn; what could not be read stays empty.
std::string describe_exception(const ScriptVar& exception) {
    JSContext* ctx = exception.context();
    std::string text = JS_IsPlainObject(exception.value()) ? exception.toJSON() : exception.toString();
    if (is_error(ctx, exception.value())) text.append("\n").append(exception.getProperty("stack").toString());
    clear_exception(ctx);
    return text;
}

}  // namespace

JSValue eval_buffer(JSContext* ctx, std::string_view bytes, std::string_view file_name, EvalMode mode,
                    OnError on_error) {
    std::optional<ScriptBuffer> buffer = ScriptBuffer::unwrap(bytes);
    ObjectPtr<DataStream> compiled;
    if (!buffer) {
        compiled = Container::instance().service<FbsUtil>().compile_script(bytes, false, file_name);
        if (compiled) buffer = ScriptBuffer::unwrap(compiled->view());
        if (!buffer) return JS_UNDEFINED;
    }

    const JSValue result = eval_container(ctx, *buffer, std::string(file_name), mode);
    if (is_exception(result) && on_error == OnError::Report) report_exception(ctx, get_exception(ctx));
    return result;
}

void report_exception(JSContext* ctx, JSValue exception) {
    const std::string text = describe_exception(ScriptVar::adopt(ctx, exception));
    log::print(log_source(ctx), ELogChannel::Script, ELogLevel::Error, "[jserr] %s", text.c_str());

    ScriptHost* host = get_script_host(ctx);
    int& in_progress = record_of(ctx).error_reports_in_progress;
    if (!host || in_progress >= kMaxNestedErrorReports) return;
    ++in_progress;
    host->fire_onerror(*make_event<ErrorEvent>(text));
    --in_progress;
    host->notify_script_error(!contains(text, "jsbytecode"), text);
}

}  // namespace orvane::script
