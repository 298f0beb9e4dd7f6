// The script engine's regular-expression and Unicode libraries, made includable from C++.
#pragma once

#include <cstddef>
#include <cstdint>

// Their headers use this without declaring it.
using BOOL = int;

extern "C" {
#include "libregexp.h"
#include "libunicode.h"
}
