// What the client does with each command of the front end. A command that names an element no report has
// named, or one that is gone, does nothing.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "common/public/ClassStats.h"
#include "common/public/log.h"
#include "core/helper/data/AssetMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/tasks/AsynQueue.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/devtools/H5Devtools.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/window/H5Window.h"
#include "core/html/window/IKMWindow.h"
#include "core/net/WebSocket.h"
#include "core/script/ScriptBuffer.h"
#include "core/script/ScriptState.h"
#include "core/script/evaluation.h"
#include "core/script/value.h"
#include "quickjs_ext.h"

namespace orvane {

namespace {

constexpr size_t kMinimumMessage = 8;
constexpr uint32_t kLevelShift = 13;
constexpr uint32_t kIndexMask = (1u << kLevelShift) - 1;
constexpr uint32_t kMaxLevel = 7;

constexpr char kEvaluatedFile[] = "devtools.eval";

// Compiles script text into a bytecode container with the compiler that the page compiler runs, so that it
// gives what the page compiler's output would give, without a process for the host's thread to wait for.
// Nothing when the compiled form cannot be stored.
std::optional<std::string> compile_text(std::string_view text) {
    const std::string source(text);  // The compiler reads up to a terminating zero.
    uint32_t failed = 0;
    size_t size = 0;
    const std::unique_ptr<uint8_t, decltype(&std::free)> blob(
        JS_PrecompileToBlob(&failed, source.c_str(), source.size(), &size, false), std::free);
    if (!blob) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(blob.get()), size);
}

// Compiled code runs as it is; text is compiled first. The result is undefined when nothing could run.
JSValue run_code(JSContext* ctx, std::string_view code) {
    using script::EvalMode, script::OnError;
    if (script::ScriptBuffer::unwrap(code))
        return script::eval_buffer(ctx, code, kEvaluatedFile, EvalMode::Run, OnError::LeavePending);
    const std::optional<std::string> compiled = compile_text(code);
    if (!compiled) {
        log::error("%s: the script is too large or too deeply nested to be stored", kEvaluatedFile);
        return JS_UNDEFINED;
    }
    return script::eval_buffer(ctx, *compiled, kEvaluatedFile, EvalMode::Run, OnError::LeavePending);
}

std::string_view text_of(const flatbuffers::String* text) {
    return text ? text->string_view() : std::string_view();
}

std::string count_statistics() {
    const auto live = [](const char* name) { return static_cast<int>(ClassStats::get(name)->live.load()); };
    const TimeMgr::TaskCounts tasks = TimeMgr::getTaskCounts();
    char text[512];
    snprintf(text, sizeof text,
             "Async:%d Asset:%d Elem:%d Text:%d Image: %d Tag:%d PV:%d DS:%d XHR:%d Timer:%d EFTimer:%d",
             static_cast<int>(AsynQueue::getTaskCount()),
             static_cast<int>(Container::instance().asset_mgr().getTotalSize()), live("H5Element"),
             live("H5ElementText"), live("H5ElementImage"), live("H5ElementTag"), live("H5PropertyValue"),
             live("DataStream"), live("XMLHttpRequest"), static_cast<int>(tasks.timers),
             static_cast<int>(tasks.end_frame_tasks));
    return text;
}

std::string memory_statistics(JSRuntime* runtime) {
    JS_RunGC(runtime);
    JSMemoryUsage usage;
    JS_ComputeMemoryUsage(runtime, &usage);
    const auto cut = [](int64_t value) { return static_cast<int32_t>(value); };
    char text[1024];
    snprintf(text, sizeof text,
             "\n\t\t\t\t\t\t\t\t%5s:[%8d/%6d]\n\t\t\t\t\t\t\t\t%5s:[%8d/%6d] "
             "%5s:[%8d/%6d]\n\t\t\t\t\t\t\t\t%5s:[%8d/"
             "%6d] %5s:[%8d/%6d]\n\t\t\t\t\t\t\t\t%5s:[%8d/%6d] %5s:[%8d/%6d]\n\t\t\t\t\t\t\t\t",
             "alloc", cut(usage.malloc_size), cut(usage.malloc_count), "str", cut(usage.str_size),
             cut(usage.str_count), "obj", cut(usage.obj_size), cut(usage.obj_count), "prop",
             cut(usage.prop_size), cut(usage.prop_count), "shape", cut(usage.shape_size),
             cut(usage.shape_count), "func", cut(usage.js_func_size), cut(usage.js_func_count), "cf/ar",
             cut(usage.c_func_count), cut(usage.array_count));
    return text;
}

}  // namespace

template <class Command, auto Handler>
void H5Devtools::dispatch(H5Devtools& client, const void* body) {
    (client.*Handler)(*static_cast<const Command*>(body));
}

// Members 1, 2 and 11 and unknown numbers are ignored.
const std::pair<wire::Command, H5Devtools::Dispatcher> H5Devtools::kCommands[] = {
    {wire::Command::HighlightNode, &dispatch<wire::HighlightNode, &H5Devtools::highlight_node>},
    {wire::Command::GetNode, &dispatch<wire::GetNode, &H5Devtools::get_node>},
    {wire::Command::GetComputedStyle, &dispatch<wire::GetComputedStyle, &H5Devtools::get_computed_style>},
    {wire::Command::SetPickMode, &dispatch<wire::SetPickMode, &H5Devtools::set_pick_mode>},
    {wire::Command::SetAttribute, &dispatch<wire::SetAttribute, &H5Devtools::set_attribute>},
    {wire::Command::SelectHighlighted, &dispatch<wire::SelectHighlighted, &H5Devtools::select_highlighted>},
    {wire::Command::Evaluate, &dispatch<wire::Evaluate, &H5Devtools::evaluate>},
    {wire::Command::GetProperties, &dispatch<wire::GetProperties, &H5Devtools::get_properties>},
    {wire::Command::OpenDocumentView, &dispatch<wire::OpenDocumentView, &H5Devtools::open_document_view>},
    {wire::Command::HostMessage, &dispatch<wire::HostMessage, &H5Devtools::host_message>},
    {wire::Command::GetStatistics, &dispatch<wire::GetStatistics, &H5Devtools::get_statistics>},
};

void H5Devtools::on_message(std::string_view bytes, net::WS_FrameType frame_type) {
    if (bytes.size() < kMinimumMessage) {
        log::print(0, ELogChannel::Engine, ELogLevel::Error, "devtools recv invalid buffer1");
        return;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    flatbuffers::Verifier verifier(data, bytes.size(), 64, 1000000, false);
    if (!verifier.VerifyBuffer<wire::CommandMessage>(nullptr)) return;
    const wire::CommandMessage* message = flatbuffers::GetRoot<wire::CommandMessage>(data);
    log::print(0, ELogChannel::Engine, ELogLevel::Info, "devtools recv, binary:%d, size:%d, type:%d ",
               frame_type == net::WS_FrameType::Binary ? 1 : 0, static_cast<int>(bytes.size()),
               static_cast<int>(message->command_type()));
    // A command may reload the page, and with it end this client.
    const ObjectPtr<H5Devtools> self(this);
    for (const auto& [member, handler] : kCommands) {
        if (member == message->command_type() && message->command()) handler(*this, message->command());
    }
}

void H5Devtools::highlight_node(const wire::HighlightNode& command) {
    H5Element* element = find_node(command.node_id());
    if (element && (element->is_kind(ElementKind::Tag) || element->is_kind(ElementKind::Text))) {
        log::print(0, ELogChannel::Engine, ELogLevel::Info, "enable highlight dom:%d, inTree:%d",
                   static_cast<int>(static_cast<uint32_t>(command.node_id())), element->is_in_use() ? 1 : 0);
    } else {
        element = nullptr;
        log::print(0, ELogChannel::Engine, ELogLevel::Info, "disable highlight dom");
    }
    show_highlight(element);
}

void H5Devtools::get_node(const wire::GetNode& command) {
    if (H5Element* element = find_node(command.node_id())) send_document(element);
}

void H5Devtools::get_computed_style(const wire::GetComputedStyle& command) {
    H5Element* element = find_node(command.node_id());
    H5ElementTag* tag = element ? element->as_tag() : nullptr;
    if (!tag) return;
    const ObjectPtr<H5Element> keep(tag);
    send_element_style(*tag);
    set_inspected_element(tag);
}

void H5Devtools::set_attribute(const wire::SetAttribute& command) {
    H5Element* element = find_node(command.node_id());
    const wire::KeyValue* entry = command.entry();
    if (!element || !entry) return;
    const Atom name(text_of(entry->key()));
    const std::string_view value = text_of(entry->value());
    switch (command.kind()) {
        case wire::AttributeKind::Attribute: element->set_attribute(name, value); break;
        case wire::AttributeKind::Style:
            if (H5ElementTag* tag = element->as_tag()) {
                tag->set_style_property(name, value);
                tag->set_dirty_recursive(Dirty::Styles);
            }
            break;
        default: break;
    }
}

void H5Devtools::select_highlighted(const wire::SelectHighlighted&) {
    if (highlighted_ && WeakHandle::is_alive(highlighted_handle_)) set_inspected_element(highlighted_);
}

void H5Devtools::evaluate(const wire::Evaluate& command) {
    JSContext* ctx = script_context();
    if (!ctx) return;
    const flatbuffers::Vector<uint8_t>* code = command.code();
    const std::string_view text =
        code ? std::string_view(reinterpret_cast<const char*>(code->data()), code->size())
             : std::string_view("");
    JSValue result = run_code(ctx, text);
    const bool threw = JS_IsException(result);
    if (threw) {
        result = JS_GetException(ctx);
        script::report_exception(ctx, JS_DupValue(ctx, result));
    }
    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    const auto [member, body] = serialize_value(builder, ctx, result);
    JS_FreeValue(ctx, result);
    send_report(builder, wire::Report::EvalResult,
                wire::CreateEvalResult(builder, command.request_id(), member, body, threw));
}

void H5Devtools::get_properties(const wire::GetProperties& command) {
    const uint32_t index = command.object_id() & kIndexMask;
    const uint32_t level = command.object_id() >> kLevelShift;
    if (index >= held_values_.size()) {
        log::print(0, ELogChannel::Engine, ELogLevel::Warning, "parse object id reach max size: %d/%zu",
                   static_cast<int>(level), held_values_.size());
        return;
    }
    // The value stays held while the page's scripts run below.
    const script::ScriptVar target = held_values_[index];
    JSContext* ctx = target.context();
    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    std::vector<flatbuffers::Offset<wire::PropertyEntry>> entries;
    const script::ScriptVar lister = script::ScriptVar::globalObject(ctx).getProperty("__duda_entries");
    script::ScriptVar result;
    if (lister.isFunction()) {
        script::ScriptVar call = lister;
        call.setReportErrors(false);
        result = call.call(target.value(), target, static_cast<int32_t>(level));
        if (result.isException()) {
            JS_FreeValue(ctx, JS_GetException(ctx));
            log::print(0, ELogChannel::Engine, ELogLevel::Warning, "query object property exception");
            result = {};
        }
    }
    if (result.isObject()) {
        for (script::PropertyEnum property(ctx, result.value()); property.next();) {
            const script::ScriptVar pair = script::ScriptVar::retain(ctx, property.value());
            const script::ScriptVar key = pair.getIndex(0);
            const auto [key_type, key_body] = serialize_value(builder, ctx, key.value());
            if (key.toString() != "prototype") {
                const script::ScriptVar value = pair.getIndex(1);
                const auto [value_type, value_body] = serialize_value(builder, ctx, value.value());
                entries.push_back(
                    wire::CreatePropertyEntry(builder, key_type, key_body, value_type, value_body));
            } else if (level >= kMaxLevel) {
                log::print(0, ELogChannel::Engine, ELogLevel::Warning, "parse object id reach max depth: %d",
                           static_cast<int>(level));
            } else {
                // The same held value, one prototype level further.
                const auto next = static_cast<uint16_t>(index + ((level + 1) << kLevelShift));
                const auto reference = wire::CreateObjectRef(builder, builder.CreateString(""), next);
                entries.push_back(wire::CreatePropertyEntry(builder, key_type, key_body,
                                                            wire::ScriptValue::Object, reference.Union()));
            }
        }
    }
    const auto entry_list = builder.CreateVector(entries);
    send_report(builder, wire::Report::Properties,
                wire::CreateProperties(builder, command.object_id(), entry_list));
}

void H5Devtools::open_document_view(const wire::OpenDocumentView&) {
    open_view();
}

void H5Devtools::host_message(const wire::HostMessage& command) {
    if (IKMWindow* host = window_->get_host_window()) host->set_clipboard_text(text_of(command.text()));
}

void H5Devtools::get_statistics(const wire::GetStatistics& command) {
    std::string memory, count, frame;
    const std::string_view items = text_of(command.items());
    for (size_t start = 0; !items.empty() && start <= items.size();) {
        const size_t end = std::min(items.find(',', start), items.size());
        const std::string_view item = items.substr(start, end - start);
        if (item == "count") {
            count = count_statistics();
        } else if (item == "memory") {
            const script::ScriptState* state = window_->get_script_state();
            memory = state && state->runtime() ? memory_statistics(state->runtime()) : std::string();
        } else if (item == "frame") {
            frame = window_->get_stats().timers.format("update") + " " +
                    window_->get_stats().paint.format("paint");
        }
        start = end + 1;
    }
    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    const auto text = [&](const std::string& content) {
        return wire::CreateStatText(builder, builder.CreateString(content));
    };
    const auto memory_text = text(memory), count_text = text(count), frame_text = text(frame);
    send_report(builder, wire::Report::Statistics,
                wire::CreateStatistics(builder, memory_text, count_text, frame_text));
}

}  // namespace orvane
