# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack for each package generator: the zip holds one folder, the installer installs the files themselves.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
