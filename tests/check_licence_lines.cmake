# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file of the tree names its licence in its first line, or in its second after a "#!" line:
# the C++ sources and headers, the CMake files and the scripts.
#
#   cmake -DROOT=<source folder> -P check_licence_lines.cmake
set(line_c "// SPDX-License-Identifier: GPL-3.0-or-later")
set(line_hash "# SPDX-License-Identifier: GPL-3.0-or-later")

file(GLOB_RECURSE candidates LIST_DIRECTORIES false RELATIVE ${ROOT}
    ${ROOT}/src/* ${ROOT}/tests/* ${ROOT}/tools/* ${ROOT}/bench/* ${ROOT}/fuzz/* ${ROOT}/scripts/* ${ROOT}/cmake/*)
list(APPEND candidates CMakeLists.txt .ci/run)
list(FILTER candidates EXCLUDE REGEX "^fuzz/(corpus|found)/")

set(missing)
set(count 0)
foreach(file IN LISTS candidates)
    get_filename_component(name ${file} NAME)
    file(STRINGS ${ROOT}/${file} head LIMIT_COUNT 2)
    list(GET head 0 first)
    if(name MATCHES "\\.(cpp|h|h\\.in)$")
        set(expected ${line_c})
    elseif(name STREQUAL "CMakeLists.txt" OR name MATCHES "\\.(cmake|py|sh)$" OR first MATCHES "^#!")
        set(expected ${line_hash})
    else()
        continue()
    endif()
    math(EXPR count "${count} + 1")
    set(at 0)
    if(first MATCHES "^#!")
        set(at 1)
    endif()
    list(LENGTH head lines)
    if(lines GREATER at)
        list(GET head ${at} licence)
    else()
        set(licence "")
    endif()
    if(NOT licence STREQUAL expected)
        list(APPEND missing ${file})
    endif()
endforeach()

if(missing)
    list(JOIN missing "\n  " shown)
    message(FATAL_ERROR "These files do not begin with \"${line_hash}\" (or its // form):\n  ${shown}")
endif()
message(STATUS "${count} source files name their licence")
