// Compiler- and platform-specific attributes.
#pragma once

// Marks a symbol that the plug-in library exports.
#if defined(_WIN32)
#define OV_EXPORT __declspec(dllexport)
#else
#define OV_EXPORT __attribute__((visibility("default")))
#endif

// Has the compiler check a printf format against its arguments (positions count from 1).
#define OV_PRINTF(format_position, first_argument) \
    __attribute__((format(gnu_printf, format_position, first_argument)))
