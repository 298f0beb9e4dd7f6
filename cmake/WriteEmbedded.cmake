# The build step behind orvane_embed().

cmake_path(GET SOURCE EXTENSION LAST_ONLY extension)
cmake_path(GET HEADER PARENT_PATH folder)
file(MAKE_DIRECTORY "${folder}")

set(bytes_file "${SOURCE}")
if(extension MATCHES "^\\.(html|js|mjs)$")
    set(bytes_file "${HEADER}.bin")
    if(NOT extension STREQUAL ".html")
        string(REPLACE "." "--" language "${extension}")
    endif()
    # RUNNER, when set, runs programs built for another system.
    execute_process(COMMAND ${RUNNER} "${OFBS}" ${language} --src "${SOURCE}" --out "${bytes_file}"
        RESULT_VARIABLE failed ERROR_VARIABLE complaint)
    if(failed OR complaint)
        message(FATAL_ERROR "${SOURCE} does not compile: ${complaint}")
    endif()
endif()

file(READ "${bytes_file}" hex HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
file(CONFIGURE OUTPUT "${HEADER}" @ONLY CONTENT [[
#pragma once
#include <string_view>
namespace orvane {
alignas(8) inline constexpr char @CONSTANT@Bytes[] = "@escaped@";
inline constexpr std::string_view @CONSTANT@{@CONSTANT@Bytes, sizeof @CONSTANT@Bytes - 1};
}
]])
