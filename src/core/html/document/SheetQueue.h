// Puts style sheets in the order in which their elements were made, however late each one arrives.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace orvane {

struct SheetRecord {
    std::string text;
    std::string source;  // What the sheet's relative URLs resolve against.
    std::string media;
};

// Sheets are named by their element's serial, which grows with creation.
class SheetQueue {
public:
    void reserve(uint32_t serial, bool holds_paint) {
        waiting_.try_emplace(serial);
        if (holds_paint) holding_paint_.insert(serial);
    }
    void deliver(uint32_t serial, SheetRecord sheet) {
        waiting_[serial] = std::move(sheet);
        holding_paint_.erase(serial);
    }
    // Some sheet that was to hold the page's paint has not been delivered yet.
    bool holds_paint() const { return !holding_paint_.empty(); }

    // Takes out the first sheet, unless that one has not arrived yet.
    std::optional<SheetRecord> take_next() {
        if (waiting_.empty() || !waiting_.begin()->second) return std::nullopt;
        return std::move(waiting_.extract(waiting_.begin()).mapped());
    }

private:
    std::map<uint32_t, std::optional<SheetRecord>> waiting_;
    std::set<uint32_t> holding_paint_;
};

}  // namespace orvane
