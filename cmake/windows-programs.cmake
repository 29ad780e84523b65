# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows programs carry besides their code: their resources, and the name of the mark by which the running
# program shows itself to its installer and uninstaller.

# A named mutex that segmentor.exe holds while it runs (src/app/main.cpp); the installer and the uninstaller look for
# it before they replace or remove the program's files (cmake/NSIS.template.in).
set(SEGMENTOR_RUNNING_MUTEX "Segmentor.Running")

# The version as Windows resources give it: four numbers, and a text with the release date.
set(SEGMENTOR_WINDOWS_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
set(SEGMENTOR_VERSION_TEXT "${PROJECT_VERSION} (${SEGMENTOR_RELEASE_DATE})")

# A program's Windows resources (windows.rc.in), called where the program is made: its version information, and the
# icon and the manifest when they are given.
function(segmentor_windows_resources target description)
    cmake_parse_arguments(ARG "" "ICON;MANIFEST" "" ${ARGN})
    string(REPLACE "." "," RC_VERSION_NUMBERS ${SEGMENTOR_WINDOWS_VERSION})
    set(RC_NAME ${target})
    set(RC_DESCRIPTION ${description})
    set(RC_ICON_LINE "")
    set(RC_MANIFEST_LINE "")
    if(ARG_ICON)
        set(RC_ICON_LINE "1 ICON \"${ARG_ICON}\"")
    endif()
    if(ARG_MANIFEST)
        # 24: a manifest, 1: the one the system reads when it starts the program.
        set(RC_MANIFEST_LINE "1 24 \"${ARG_MANIFEST}\"")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ARG_ICON};${ARG_MANIFEST}")
    target_sources(${target} PRIVATE ${rc})
endfunction()
