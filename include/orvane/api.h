/* OV_API marks what the plug-in exports. */
#pragma once

#if defined(_WIN32) && defined(ORVANE_BUILDING_LIBRARY)
#define OV_API __declspec(dllexport)
#elif defined(__ELF__)
#define OV_API __attribute__((visibility("default")))
#else
#define OV_API
#endif
