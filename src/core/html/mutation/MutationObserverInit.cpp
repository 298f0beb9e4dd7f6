/*
 * Turns the options object that script passes to `observe` into kind bits, a subtree flag and an
 * attribute filter, or fails with an exception pending. `from_script` walks the object's
 * properties and lets `read_option` note the known ones as they were written. Once all keys are
 * in, `complete_options` works out the kinds that other options imply, so the order of the keys
 * does not matter. `find_contradiction` then checks the finished result and supplies the end of
 * the error message.
 */
#include "core/html/mutation/MutationObserverInit.h"

#include "core/html/mutation/MutationReporting.h"

namespace orvane {
namespace {

// The options as they were written: a key that is absent may be implied by others.
struct WrittenOptions {
    // An empty optional means that the key was absent, which is not the same as false: only an
    // absent `attributes` or `character_data` can be implied by another option.
    std::optional<bool> child_list, attributes, character_data, subtree;
    std::optional<bool> attribute_old_value, character_data_old_value;
    decltype(MutationObserverInit::attribute_filter) attribute_filter;
};

constexpr std::pair<std::string_view, std::optional<bool> WrittenOptions::*> kOptionSwitches[] = {
    {"childList", &WrittenOptions::child_list},
    {"attributes", &WrittenOptions::attributes},
    {"characterData", &WrittenOptions::character_data},
    {"subtree", &WrittenOptions::subtree},
    {"attributeOldValue", &WrittenOptions::attribute_old_value},
    {"characterDataOldValue", &WrittenOptions::character_data_old_value},
};

void read_option(std::string_view key, const script::ScriptVar& value, WrittenOptions& written) {
    for (const auto& [name, field] : kOptionSwitches) {
        if (key == name) written.*field = value.toBool();
    }
    if (key != "attributeFilter" || !value.isArray()) return;
    // Engaged before the loop, so an empty array still makes a filter, one that lets no attribute
    // through. Entries that are not strings are skipped.
    written.attribute_filter.emplace();
    const uint32_t length = script::get_array_length(value.context(), value.value());
    for (uint32_t i = 0; i < length; ++i) {
        const script::ScriptVar name = value.getIndex(i);
        if (name.isString()) written.attribute_filter->insert(name.toString());
    }
}

MutationObserverInit complete_options(WrittenOptions written) {
    const auto bit = [](bool on, uint8_t kind) { return on ? kind : uint8_t{0}; };
    // Being written is enough, whatever the value: {attributeOldValue: false} alone gives `kinds`
    // 2 and `old_values` 0, and so observes attributes without their old values.
    const bool implies_attributes = written.attribute_old_value.has_value() || written.attribute_filter;
    const bool implies_text = written.character_data_old_value.has_value();

    MutationObserverInit init;
    init.kinds = bit(written.child_list.value_or(false), MutationKind::ChildList) |
                 bit(written.attributes.value_or(implies_attributes), MutationKind::Attributes) |
                 bit(written.character_data.value_or(implies_text), MutationKind::CharacterData);
    init.old_values = bit(written.attribute_old_value.value_or(false), MutationKind::Attributes) |
                      bit(written.character_data_old_value.value_or(false), MutationKind::CharacterData);
    init.subtree = written.subtree.value_or(false);
    init.attribute_filter = std::move(written.attribute_filter);
    return init;
}

// Null when the options agree with one another.
const char* find_contradiction(const MutationObserverInit& init) {
    // Old values that were asked of a kind that is switched off. {attributes: false,
    // attributeOldValue: true} gives `kinds` 0 and `old_values` 2, so bit 2 is left over and the
    // first message applies.
    const int unwanted_old_values = init.old_values & ~init.kinds;
    if (unwanted_old_values & MutationKind::Attributes) {
        return "may only set 'attributeOldValue' to true when 'attributes' is true or not present.";
    }
    if (init.attribute_filter && !(init.kinds & MutationKind::Attributes)) {
        return "may only set 'attributeFilter' when 'attributes' is true or not present.";
    }
    if (unwanted_old_values & MutationKind::CharacterData) {
        return "may only set 'characterDataOldValue' to true when 'characterData' is true or not present.";
    }
    // Tested last, so that options which also break a narrower rule get the message that names it.
    if (init.kinds == 0)
        return "must set at least one of 'attributes', 'characterData', or 'childList' to true.";
    return nullptr;
}

}  // namespace

std::optional<MutationObserverInit> MutationObserverInit::from_script(JSContext* ctx,
                                                                      const script::ScriptVar& options) {
    if (!options.isObject()) {
        script::throw_error(ctx,
                            "TypeError: Failed to execute 'observe' on 'MutationObserver': "
                            "The provided value is not of type 'MutationObserverInit'.");
        return std::nullopt;
    }
    script::PropertyEnum property(ctx, options.value());
    if (property.failed()) {
        script::throw_error(ctx, "get keys failed from object");
        return std::nullopt;
    }
    WrittenOptions written;
    while (property.next()) {
        if (script::is_exception(property.value())) return std::nullopt;
        read_option(property.name(), script::ScriptVar::retain(ctx, property.value()), written);
    }

    MutationObserverInit init = complete_options(std::move(written));
    if (const char* contradiction = find_contradiction(init)) {
        script::throw_type_error(
            ctx, "Failed to execute 'observe' on 'MutationObserver': The options object %s", contradiction);
        return std::nullopt;
    }
    return init;
}

}  // namespace orvane
