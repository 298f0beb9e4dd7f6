// The interface of extension libraries as the engine compiles it: on the tracked heap.
#pragma once

#include "common/public/km_alloc.h"

#define OV_LIB_MALLOC(size) ovMalloc(size, OV_SITE)
#define OV_LIB_FREE(block) ovFree(block, OV_SITE)
#include "orvane/km_loadlib.h"
