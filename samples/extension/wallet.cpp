// An extension that keeps the player's gold. It has two functions, a delegate that may veto a purchase, and
// an event. For brevity it talks to one page at a time: the last one that loaded it.
#include <orvane/km_loadlib.h>

#include <string_view>

namespace {

int32_t gold = 100;

OvLibDispatchEvent dispatch_event = nullptr;
uint32_t module_id = 0;
OvLibDelegateCallBack call_confirm = nullptr;
uint32_t confirm_magic = 0;

// `purchase` is the item's name and its price.
bool buy(OvLibParams* purchase) {
    if (call_confirm) {
        const OvLibValue* answer = call_confirm(confirm_magic, purchase);
        if (!answer || !LibValueGet<bool>(*answer)) return false;
    }
    const int32_t price = LibValueGet<int32_t>(purchase->p_values[1]);
    if (price < 0 || price > gold) return false;
    gold -= price;

    OvLibParams change{1, LibValueArrayNew(1)};
    LibValueSet(change.p_values[0], gold);
    dispatch_event(module_id, "change", &change);
    LibParamsClear(change);
    return true;
}

// The engine reads a result at once, so one value serves every call.
OvLibValue result{};

OvLibValue* call(const char* function_name, OvLibParams* args) {
    if (std::string_view(function_name) == "buy") {
        LibValueSet(result, buy(args));
    } else {
        LibValueSet(result, gold);
    }
    return &result;
}

const int32_t buy_parameters[] = {LIB_TYPE_STRING, LIB_TYPE_INT32};
OvLibFunDesc buy_function{"buy", buy_parameters, 2, nullptr};
OvLibFunDesc gold_function{"gold", nullptr, 0, &buy_function};
OvLibFunDesc confirm_delegate{"confirm", nullptr, 0, nullptr};

OvLibInfo info{
    .un_lib_size = sizeof(OvLibInfo),
    .n_fun_count = 2,
    .n_delegate_count = 1,
    .p_fun_list = &gold_function,
    .p_delegate_list = &confirm_delegate,
    .pfun_call_ = call,
    .pfun_set_delegate_ =
        [](const char*, OvLibDelegateCallBack entry, uint32_t magic) {
            call_confirm = entry;
            confirm_magic = magic;
        },
    .pfun_set_event_dispatch_ =
        [](OvLibDispatchEvent entry, uint32_t id) {
            dispatch_event = entry;
            module_id = id;
            call_confirm = nullptr;
        },
    .pfun_unload_ = [] { LibValueClear(result); },
    .pfun_hd_version_ = [] { return OV_LIB_VERSION; },
    .pfun_version_ = [] { return "1.0"; },
    .pfun_name_ = [] { return "wallet"; },
};

}  // namespace

extern "C" OV_API OvLibInfo* reg_wallet() {
    return &info;
}
