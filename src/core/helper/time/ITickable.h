// Objects that TimeMgr calls once in every plug-in tick.
#pragma once

namespace orvane {

// Registered for as long as it exists. One made during the tickables' step is first called in the next frame.
class ITickable {
public:
    ITickable();
    ITickable(const ITickable&) = delete;
    ITickable& operator=(const ITickable&) = delete;
    virtual ~ITickable();

    virtual void tick(float delta_seconds) = 0;
    // Names its profiling zone.
    virtual const char* getName() const = 0;
};

}  // namespace orvane
