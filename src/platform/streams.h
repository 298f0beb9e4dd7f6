// The standard streams of a program.
#pragma once

namespace orvane {

// Makes standard input and output carry bytes as they are, where the system would translate line ends.
void use_binary_standard_streams();

}  // namespace orvane
