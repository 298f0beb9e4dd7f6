#include "platform/streams.h"

namespace orvane {

// The streams carry bytes as they are already.
void use_binary_standard_streams() {}

}  // namespace orvane
