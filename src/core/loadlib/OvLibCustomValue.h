// Carries a library's own pointer through script, and gives it back to the library when script is done.
#pragma once

#include <string>

#include "core/script/EventTarget.h"

namespace orvane::script {

class OvLibCustomValue : public EventTarget {
public:
    OV_SCRIPT_CLASS(OvLibCustomValue);

    OvLibCustomValue(void* custom, std::string_view lib_name) : custom_(custom), lib_name_(lib_name) {}
    ~OvLibCustomValue() override;

    void* custom() const { return custom_; }

private:
    void* const custom_;
    // The library is looked up by name, since it may have been freed meanwhile.
    const std::string lib_name_;
};

}  // namespace orvane::script
