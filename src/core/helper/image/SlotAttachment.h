// An object of the host's that is shown in the place of a slot element. Its callback hears whether the host
// has mounted it.
#pragma once

#include <string>
#include <string_view>

#include "common/public/Handler.h"

namespace orvane {

class SlotAttachment : public Handler {
public:
    SlotAttachment(int id, std::string_view name) : Handler(id), name_(name) {}

    const std::string& get_name() const { return name_; }
    // Asks the host to mount it.
    virtual void mount_notify() = 0;

private:
    std::string name_;
};

}  // namespace orvane
