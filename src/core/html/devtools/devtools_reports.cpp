// What the client tells the front end about the page: the tree, styles, mutations and script values.
#include <cinttypes>
#include <cstdio>

#include "core/helper/lifecycle/HtmlMgr.h"
#include "core/html/devtools/H5Devtools.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/mutation/MutationRecord.h"
#include "core/html/window/H5Window.h"
#include "core/script/value.h"

namespace orvane {

namespace {

using flatbuffers::FlatBufferBuilder;
using flatbuffers::Offset;

// Tag names and texts stop at a zero byte, as the front end reads them as C text.
std::string_view up_to_zero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

Offset<flatbuffers::Vector<Offset<wire::KeyValue>>> attribute_pairs(FlatBufferBuilder& builder,
                                                                    const H5Element& element) {
    std::vector<Offset<wire::KeyValue>> pairs;
    if (const H5ElementTag* tag = element.as_tag()) {
        for (const AttributeMap::Entry& entry : tag->get_attribute_map()) {
            if (entry.value.empty()) continue;
            pairs.push_back(wire::CreateKeyValue(builder, builder.CreateString(entry.name.view()),
                                                 builder.CreateString(entry.value)));
        }
    }
    return builder.CreateVector(pairs);
}

Offset<flatbuffers::Vector<Offset<wire::KeyValue>>> style_pairs(FlatBufferBuilder& builder,
                                                                const H5Style& style) {
    std::vector<Offset<wire::KeyValue>> pairs;
    for (const ObjectPtr<H5PropertyValue>& declaration : style.declarations()) {
        pairs.push_back(wire::CreateKeyValue(builder, builder.CreateString(declaration->property().view()),
                                             builder.CreateString(declaration->value())));
    }
    return builder.CreateVector(pairs);
}

// The highlight's own nodes, its container and everything in it, which no report names.
bool is_in_overlay(const H5Element* element) {
    for (; element; element = element->get_parent_element()) {
        if (element->get_attribute(Atom("id")) == H5Devtools::kOverlayId) return true;
    }
    return false;
}
// Also once the node has left the tree.
bool is_overlay_node(const H5Element& node) {
    return is_in_overlay(&node) || node.get_attribute(Atom("id")).starts_with("devtools.");
}

// "position" stands twice; front ends read the list by position.
constexpr const char* kComputedProperties[] = {
    "position",      "left",           "top",           "right",         "bottom",           "width",
    "height",        "display",        "position",      "visibility",    "flex-grow",        "flex-shrink",
    "flex-wrap",     "align-items",    "align-content", "align-self",    "justify-content",  "margin",
    "margin-left",   "margin-top",     "margin-right",  "margin-bottom", "padding-left",     "padding-top",
    "padding-right", "padding-bottom", "min-width",     "max-width",     "min-height",       "max-height",
    "opacity",       "font-size",      "font-style",    "font-weight",   "background-color",
};
static_assert(std::size(kComputedProperties) == 35);

}  // namespace

void H5Devtools::send_user_agent() {
    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    send_report(builder, wire::Report::Hello,
                wire::CreateHello(builder, builder.CreateString(HtmlMgr::get_user_agent())));
}

Offset<wire::NodeRecord> H5Devtools::build_node(FlatBufferBuilder& builder, H5Element& element) {
    register_node(&element);
    std::vector<Offset<wire::NodeRecord>> children;
    if (H5ElementTag* tag = element.as_tag()) {
        for (size_t i = 0; i < tag->get_child_count(); ++i) {
            H5Element* child = tag->get_child_at(i);
            if (child->get_attribute(Atom("id")) == kOverlayId) continue;
            children.push_back(build_node(builder, *child));
        }
    }
    const bool text = element.is_kind(ElementKind::Text);
    const auto name =
        builder.CreateString(text ? std::string_view("string") : up_to_zero(element.get_tag_name()));
    const auto content =
        builder.CreateString(text ? up_to_zero(element.get_text_content()) : std::string_view());
    const auto attributes = attribute_pairs(builder, element);
    const auto child_records = builder.CreateVector(children);
    H5Element* parent = element.get_parent_element();
    const uint64_t parent_id =
        parent && WeakHandle::is_alive(parent->weak_handle()) ? register_node(parent)->weak_handle() : 0;
    return wire::CreateNodeRecord(builder, element.weak_handle(), parent_id, name, content, attributes,
                                  child_records);
}

void H5Devtools::send_document(H5Element* root) {
    if (!root) return;
    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    send_report(builder, wire::Report::NodeRecord, build_node(builder, *root));
}

void H5Devtools::send_element_style(H5ElementTag& element) {
    const Rect& box = element.get_layout_box();
    if (((box.width == 0 || box.height == 0) && element.get_overflow() == Overflow::Hidden) ||
        element.is_comment() || element.get_display() == Display::None ||
        element.get_visibility(false) != H5CssVisibility::Visible || !element.get_layout())
        return;
    if (H5Document* document = element.get_document()) {
        if (H5ElementTag* root = document->get_root()) root->mark_need_update(true);
        document->update_body(0, true);
    }

    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    const auto attributes = attribute_pairs(builder, element);
    std::vector<Offset<wire::KeyValue>> computed;
    for (const char* name : kComputedProperties) {
        const std::string value =
            element.get_document() ? element.get_computed_style_text(name) : std::string();
        computed.push_back(
            wire::CreateKeyValue(builder, builder.CreateString(name), builder.CreateString(value)));
    }
    const auto computed_list = builder.CreateVector(computed);
    const auto declared = style_pairs(builder, element.get_declared_style());
    const auto inline_style = style_pairs(builder, element.get_inline_style());
    send_report(builder, wire::Report::ComputedStyle,
                wire::CreateComputedStyle(builder, attributes, computed_list, declared, inline_style));
}

void H5Devtools::send_mutations(const MutationRecordList& records) {
    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    std::vector<wire::Mutation> kinds;
    std::vector<Offset<void>> bodies;
    const auto id_of = [this](H5Element* element) {
        return element && WeakHandle::is_alive(element->weak_handle()) ? register_node(element)->weak_handle()
                                                                       : 0;
    };
    for (const ObjectPtr<MutationRecord>& record : records) {
        H5Element& target = *record->target;
        if (is_in_overlay(&target)) continue;
        switch (record->kind) {
            case MutationKind::ChildList: {
                std::vector<H5Element*> added_nodes, removed_nodes;
                for (const ObjectPtr<H5Element>& node : record->addedNodes) {
                    if (!is_overlay_node(*node)) added_nodes.push_back(node.get());
                }
                for (const ObjectPtr<H5Element>& node : record->removedNodes) {
                    if (!is_overlay_node(*node)) removed_nodes.push_back(node.get());
                }
                const bool was_all_overlay = added_nodes.empty() && removed_nodes.empty() &&
                                             (!record->addedNodes.empty() || !record->removedNodes.empty());
                if (was_all_overlay) continue;
                std::vector<Offset<wire::NodeRecord>> added;
                for (H5Element* node : added_nodes) added.push_back(build_node(builder, *node));
                std::vector<uint64_t> removed;
                for (H5Element* node : removed_nodes) removed.push_back(id_of(node));
                const auto added_list = builder.CreateVector(added);
                const auto removed_list = builder.CreateVector(removed);
                bodies.push_back(wire::CreateChildListMutation(
                                     builder, id_of(&target), added_list, removed_list,
                                     id_of(record->previousSibling.get()), id_of(record->nextSibling.get()))
                                     .Union());
                break;
            }
            case MutationKind::Attributes: {
                const auto name = builder.CreateString(record->attributeName);
                const AttributeValue value = target.find_attribute(Atom(record->attributeName));
                const auto value_text = value ? builder.CreateString(*value) : Offset<flatbuffers::String>();
                bodies.push_back(
                    wire::CreateAttributeMutation(builder, id_of(&target), name, value_text).Union());
                break;
            }
            case MutationKind::CharacterData:
                bodies.push_back(wire::CreateCharacterDataMutation(
                                     builder, id_of(&target), builder.CreateString(target.get_text_content()))
                                     .Union());
                break;
            default: continue;
        }
        kinds.push_back(record->kind == MutationKind::ChildList    ? wire::Mutation::ChildListMutation
                        : record->kind == MutationKind::Attributes ? wire::Mutation::AttributeMutation
                                                                   : wire::Mutation::CharacterDataMutation);
    }
    if (bodies.empty()) return;
    const auto kind_list = builder.CreateVector(kinds);
    const auto body_list = builder.CreateVector(bodies);
    send_report(builder, wire::Report::Mutations, wire::CreateMutations(builder, kind_list, body_list));
}

std::pair<wire::ScriptValue, Offset<void>> H5Devtools::serialize_value(FlatBufferBuilder& builder,
                                                                       JSContext* ctx, JSValueConst value) {
    using wire::ScriptValue;
    const auto text = [&](std::string_view content) {
        return wire::CreateTextValue(builder, builder.CreateString(up_to_zero(content))).Union();
    };
    if (JS_IsObject(value)) {
        // An object id has 13 bits of index; once they are used up, each new value takes the oldest one's.
        uint16_t id = 0;
        if (held_values_.size() < kMaxHeldValues) {
            id = static_cast<uint16_t>(held_values_.size());
            held_values_.push_back(script::ScriptVar::retain(ctx, value));
        } else {
            id = static_cast<uint16_t>(std::exchange(oldest_held_, (oldest_held_ + 1) % kMaxHeldValues));
            held_values_[id] = script::ScriptVar::retain(ctx, value);
        }
        ScriptValue member = ScriptValue::Object;
        std::string name;
        if (JS_IsArray(ctx, value) > 0) {
            member = ScriptValue::Array;
        } else if (script::is_array_buffer(ctx, value)) {
            member = ScriptValue::ArrayBuffer;
        } else if (JS_IsFunction(ctx, value)) {
            member = ScriptValue::Function;
        } else {
            const script::ScriptVar class_name = held_values_[id].getProperty("__name");
            if (!class_name.isUndefined()) name = class_name.toString();
        }
        return {member, wire::CreateObjectRef(builder, builder.CreateString(up_to_zero(name)), id).Union()};
    }
    if (JS_IsString(value)) {
        const char* content = JS_ToCString(ctx, value);
        const auto body = text(content ? content : "");
        JS_FreeCString(ctx, content);
        return {ScriptValue::String, body};
    }
    const int tag = JS_VALUE_GET_NORM_TAG(value);
    if (tag == JS_TAG_INT || JS_IsBigInt(ctx, value)) {
        // A big integer keeps its low 32 bits, as a number does; the 32-bit conversion refuses it.
        int64_t whole = 0;
        if (tag == JS_TAG_INT) {
            whole = JS_VALUE_GET_INT(value);
        } else if (JS_ToBigInt64(ctx, &whole, value) < 0) {
            script::clear_exception(ctx);
        }
        const wire::IntValue body(static_cast<int32_t>(whole));
        return {ScriptValue::Int, builder.CreateStruct(body).Union()};
    }
    if (JS_IsNumber(value)) {
        double number = 0;
        JS_ToFloat64(ctx, &number, value);
        const wire::NumberValue body(number);
        return {ScriptValue::Number, builder.CreateStruct(body).Union()};
    }
    if (JS_IsBool(value)) {
        const wire::BoolValue body(JS_ToBool(ctx, value) != 0);
        return {ScriptValue::Bool, builder.CreateStruct(body).Union()};
    }
    if (JS_IsNull(value)) return {ScriptValue::Null, text("null")};
    if (JS_IsUndefined(value)) return {ScriptValue::Undefined, text("undefined")};
    return {ScriptValue::Other, 0};
}

void H5Devtools::set_inspected_element(H5Element* element) {
    JSContext* ctx = script_context();
    if (!ctx) return;
    const script::ScriptVar global = script::ScriptVar::globalObject(ctx);
    if (!element) {
        global.setProperty("$0", script::ScriptVar::null(ctx));
        return;
    }
    global.setProperty("$0", script::ScriptVar::adopt(ctx, element->to_js_object(ctx)));
}

}  // namespace orvane
