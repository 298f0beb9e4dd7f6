// A "file:" transfer that reads a file opened and checked beforehand, where libcurl would open it again by
// its name, and find there whatever was put in its place meanwhile. It gives the callbacks what libcurl's own
// would.
#pragma once

#include <string>

#include "net/curl/Channel.h"

namespace orvane::net {

class LocalFileTransfer final : public OwnTransfer {
public:
    // The options, and the file that they name, must outlive the transfer.
    explicit LocalFileTransfer(const ChannelOptions& options);

    Outcome step() override;
    void resume() override;

private:
    // Ends the transfer with `result` unless it has ended already, and returns how it ended.
    Outcome end_with(Outcome result);
    // Nothing unless it fails.
    Outcome give_headers();
    bool tell_progress() const;
    // False when the write function refused the piece; a pause keeps it for resume().
    bool deliver();

    const ChannelOptions& options_;
    std::string buffer_;
    std::string_view piece_;  // What the write function has not yet taken, in `buffer_`.
    uint64_t size_ = 0;
    uint64_t read_ = 0;
    bool has_started_ = false;
    bool is_paused_ = false;
    Outcome ended_;
};

}  // namespace orvane::net
