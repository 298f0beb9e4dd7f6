// The making of the module object, calls into the library, and the reset.
#include "core/loadlib/OvLibModule.h"

#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/loadlib/MagicTable.h"
#include "core/loadlib/OvLibLoader.h"
#include "core/loadlib/marshalling.h"

namespace orvane::loadlib {
namespace {

struct TextProperty {
    const char* name;
    const char* (*OvLibInfo::*callback)();
};

constexpr TextProperty kTextProperties[] = {
    {"version", &OvLibInfo::pfun_version_},       {"name", &OvLibInfo::pfun_name_},
    {"hd_version", &OvLibInfo::pfun_hd_version_}, {"tp_version", &OvLibInfo::pfun_tp_version_},
    {"cp_time", &OvLibInfo::pfun_cp_time_},
};

// The chain may be shorter than its count.
std::vector<const char*> descriptor_names(const OvLibFunDesc* descriptor, int32_t count) {
    std::vector<const char*> names;
    for (; descriptor && count > 0; descriptor = descriptor->p_next, --count) {
        names.push_back(descriptor->str_name ? descriptor->str_name : "");
    }
    return names;
}

}  // namespace

OvLibModule::OvLibModule(std::string name, std::string key, uint32_t id, const OvLibInfo& info,
                         bool from_shared)
    : name_(std::move(name)), key_(std::move(key)), id_(id), from_shared_(from_shared), info_(&info) {}

OvLibModule::~OvLibModule() {
    Reset(nullptr);
    LibValueClear(delegate_result_);
}

OvLibModule* OvLibModule::FindModuleById(uint32_t id) {
    const OvLibLoader* loader = OvLibLoader::get();
    return loader ? loader->FindLibModuleById(id) : nullptr;
}

OvLibModule* OvLibModule::MemberCall::find_module() {
    const MagicTable::Member* member = MagicTable::instance().find(static_cast<uint16_t>(magic()));
    if (!member || member->module_id != module_id) {
        log::error("GetIndexByMagic error ! can not found magic:%d", magic());
        return nullptr;
    }
    member_index = member->index;
    return FindModuleById(module_id);
}

const OvLibFunDesc* OvLibModule::find_descriptor(const OvLibFunDesc* first, int32_t count,
                                                 std::string_view name) {
    for (const OvLibFunDesc* each = first; each && count > 0; each = each->p_next, --count) {
        if (each->str_name && each->str_name == name) return each;
    }
    return nullptr;
}

uint16_t OvLibModule::NewMemberMagic(std::string_view member_name) {
    member_names_.emplace_back(member_name);
    const auto index = static_cast<uint32_t>(member_names_.size());
    return magics_.emplace_back(MagicTable::instance().AllocMagic(id_, index));
}

// The function carries the module's id beside its magic, which may pass to another module.
template <OvLibModule::MemberFunction Function>
JSValue OvLibModule::new_member_function(JSContext* ctx, uint16_t magic) const {
    const auto native = [](JSContext* caller, JSValueConst self, int count, JSValueConst* arguments,
                           int stored_magic, JSValue* data) {
        const LibraryCall library_call;
        MemberCall call(caller, self, count, arguments, static_cast<uint16_t>(stored_magic));
        call.module_id = script::value_to_uint32(caller, data[0]);
        return call.run([](script::CallStack& frame) { return Function(static_cast<MemberCall&>(frame)); },
                        script::Rethrow::Anything);
    };
    JSValue module_id = script::new_int64(ctx, id_);
    return JS_NewCFunctionData(ctx, native, 0, magic, 1, &module_id);
}

script::ScriptVar OvLibModule::RegistModuleMember(JSContext* ctx) {
    if (!info_) {
        log::error("OvLibModule::RegistModuleMember error can not regist module!!!");
        return script::ScriptVar::null(ctx);
    }
    const OvLibInfo& info = *info_;
    const script::ScriptVar object = object_ = script::ScriptVar::newObject(ctx);
    // Defined rather than assigned, so that a later member replaces an earlier one of any kind.
    const auto define = [&](const char* name, JSValue value) {
        JS_DefinePropertyValueStr(ctx, object.value(), name, value, JS_PROP_C_W_E);
    };

    for (const char* name : descriptor_names(info.p_fun_list, info.n_fun_count)) {
        define(name, new_member_function<LibModuleFunCall>(ctx, NewMemberMagic(name)));
    }
    for (const char* name : descriptor_names(info.p_delegate_list, info.n_delegate_count)) {
        const uint16_t magic = NewMemberMagic(name);
        const JSAtom atom = JS_NewAtom(ctx, name);
        JS_DefinePropertyGetSet(ctx, object.value(), atom, new_member_function<GetDelegate>(ctx, magic),
                                new_member_function<SetDelegate>(ctx, magic), JS_PROP_CONFIGURABLE);
        JS_FreeAtom(ctx, atom);
    }
    if (info.pfun_set_event_dispatch_) info.pfun_set_event_dispatch_(StaticDispatchEvent, id_);

    const uint16_t events_magic = NewMemberMagic("");
    define("addEventListener", new_member_function<AddListener>(ctx, events_magic));
    define("removeEventListener", new_member_function<RemoveListener>(ctx, events_magic));
    define("removeAllEventListener", new_member_function<RemoveAllListener>(ctx, events_magic));

    for (const auto& [name, callback] : kTextProperties) {
        define(name, script::new_string(ctx, view_of(info.*callback ? (info.*callback)() : nullptr)));
    }
    return object;
}

int OvLibModule::LibModuleFunCall(MemberCall& call) {
    if (OvLibModule* module = call.find_module()) {
        return module->CallFun(module->GetMemberName(call.member_index), call);
    }
    script::throw_error(call.context(), "LibModuleFunCall Cannot found module magic:%d", call.magic());
    return 0;
}

int OvLibModule::CallFun(const std::string& function_name, script::CallStack& frame) {
    const OvLibFunDesc* function = find_descriptor(info_->p_fun_list, info_->n_fun_count, function_name);
    if (!function || !info_->pfun_call_) return 0;

    std::optional<JSValue> result;
    OvLibParams arguments{};
    if (convert_arguments(frame, *function, arguments)) {
        // The library may return one of its arguments, so they go last.
        const OvLibValue* returned = info_->pfun_call_(function_name.c_str(), &arguments);
        result = returned ? to_script_value(frame.context(), *returned, name_) : JS_NULL;
        if (!result) log::error("OvLibModule::CallFun unkonw resoult type:%d", returned->un_type);
    }
    LibParamsClear(arguments);
    return result ? frame.store_result(*result) : 0;
}

void OvLibModule::Reset(JSContext* ctx) {
    // Releasing a value can reach the library, and through it these tables: each is emptied first.
    if (ctx && ctx == context()) {
        std::exchange(delegates_, {});
        delegate_result_owner_.reset();
        notify(&OvLibContextFuns::pfun_context_reset_, ctx);
    }
    for (const uint16_t magic : std::exchange(magics_, {})) MagicTable::instance().ReleaseMagic(magic);
    info_ = nullptr;
    std::exchange(listeners_, {});
    std::exchange(delegates_, {});
    object_.reset();
}

}  // namespace orvane::loadlib
