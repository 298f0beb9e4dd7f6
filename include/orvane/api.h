/* OV_API marks what the plug-in exports. */
#pragma once

#ifdef __ELF__
#define OV_API __attribute__((visibility("default")))
#else
#define OV_API
#endif
