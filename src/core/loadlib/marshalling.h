// Conversions between script values and the values of extension libraries. Texts and bytes are copied.
// `lib_name` names the library to which custom pointers go back.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/loadlib/lib_interface.h"
#include "core/script/CallStack.h"

namespace orvane::loadlib {

// Script to library. A custom pointer is only lent.

// Fills the empty `arguments` as `function` declares them, or throws. The caller clears them either way.
bool convert_arguments(const script::CallStack& frame, const OvLibFunDesc& function, OvLibParams& arguments);
// Chooses the type by the value. False for one that has none, such as null.
bool convert_untyped(JSContext* ctx, JSValueConst value, OvLibValue& converted);

// Library to script.

// A new reference; nothing for a list or an unknown type.
std::optional<JSValue> to_script_value(JSContext* ctx, const OvLibValue& value, std::string_view lib_name);
// The arguments of an event or a delegate; lists within `list` are spread, one level deep.
std::vector<script::ScriptVar> TransOvLibPramsToScriptValues(JSContext* ctx, const OvLibParams* list,
                                                             std::string_view lib_name);

}  // namespace orvane::loadlib
