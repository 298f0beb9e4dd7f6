#include "core/loadlib/OvLibCustomValue.h"

#include "common/public/log.h"
#include "core/loadlib/OvLibLoader.h"
#include "core/loadlib/lib_interface.h"
#include "core/script/ClassBuilder.h"

namespace orvane::script {

OV_BIND_CLASS(OvLibCustomValue, EventTarget, "OvLibCustomValue") {
    members.method<[](OvLibCustomValue& value) { return value.custom_ == nullptr; }>("isNull")
        .method<[](OvLibCustomValue& value) { return value.lib_name_; }>("libName");
}

OvLibCustomValue::~OvLibCustomValue() {
    const loadlib::OvLibLoader* loader = loadlib::OvLibLoader::get();
    const OvLibInfo* info = loader ? loader->FindLibInfor(lib_name_) : nullptr;
    if (info && info->pfun_release_custom_) {
        const loadlib::LibraryCall call(loadlib::LibraryCall::Ending::KeepUnloaded);
        info->pfun_release_custom_(custom_);
    } else {
        log::warning("~OvLibCustomValue GC Warnning lib do not found name:%s", lib_name_.c_str());
    }
}

}  // namespace orvane::script
