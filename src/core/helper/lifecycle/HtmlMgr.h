// Start-up, the per-frame step and shutdown of the engine, on the host's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::HtmlMgr {

inline constexpr char kVersion[] = "0.4.0";

// An empty path stands for the working directory.
void initialize(std::string_view writable_path);
void shutdown();

// Completes the workers' results and runs timers and tickables. Page windows are ticked separately.
void timeTick(float frame_delta);
// What the host last passed to timeTick.
float get_frame_time();

// These are ignored while the engine is not initialised.
void enterBackground();
void enterForeground();
void onGamepadConnected(int32_t index, std::string_view description);
void onGamepadDisconnected(int32_t index);

// Drops the unused assets of one window, the shared ones for 0.
void gc_assets(int32_t owner_id);
void gc_all_assets();

std::string get_user_agent();

}  // namespace orvane::HtmlMgr
