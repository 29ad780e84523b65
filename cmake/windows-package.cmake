# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows package: one folder with the two programs, the Qt libraries and plugins they load and the mingw-w64
# runtime, as a zip that runs where it is unpacked and as an installer (NSIS) with a Start-menu entry and an
# uninstaller. Nothing of the build machine goes in but these files.

# Qt libraries and plugins that the programs load; the test library stays out. Printing needs Qt6PrintSupport alone:
# Qt 6 builds the Windows printers' support (its windowsprintsupport plugin, on the system's winspool) into the library.
set(windows_qt_libraries Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport)
set(windows_qt_plugins platforms/qwindows imageformats/qjpeg styles/qwindowsvistastyle)
set(windows_programs segmentor segmentor-calc)
# The template program paints its PDF through Qt Gui on the system's own platform, as the window program does.
if(TARGET segmentor-template)
    list(APPEND windows_programs segmentor-template)
endif()
# The C++ runtime of the "-posix" compilers, beside the compiler and in the mingw-w64 library folder.
set(windows_runtime libstdc++-6 libgcc_s_seh-1 libwinpthread-1)

install(TARGETS ${windows_programs} RUNTIME DESTINATION .)
foreach(library IN LISTS windows_qt_libraries)
    install(FILES ${QT6_INSTALL_PREFIX}/bin/${library}.dll DESTINATION .)
endforeach()
foreach(plugin IN LISTS windows_qt_plugins)
    get_filename_component(folder ${plugin} DIRECTORY)
    install(FILES ${QT6_INSTALL_PREFIX}/plugins/${plugin}.dll DESTINATION ${folder})
endforeach()
file(GLOB compiler_folders /usr/lib/gcc/x86_64-w64-mingw32/*-posix)
foreach(library IN LISTS windows_runtime)
    find_file(runtime_${library} ${library}.dll PATHS ${compiler_folders} /usr/x86_64-w64-mingw32/lib
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    install(FILES ${runtime_${library}} DESTINATION .)
endforeach()
# Qt's own texts in the user's language (its message boxes and dialogs): Debian's translations, which are the same for
# every system, in the folder beside the program where it looks for them. qtbase_ru.qm needs no other catalogue.
find_file(windows_qtbase_ru qtbase_ru.qm PATHS /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${windows_qtbase_ru} DESTINATION translations)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# libdxflib (GPL 2 or later), linked into the programs that write DXF: its licence and copyright notice, as
# scripts/windows-dxflib put them beside the library.
if(DXFLIB_FOUND)
    install(DIRECTORY ${DXFLIB_PREFIX}/share/licenses/dxflib DESTINATION licenses)
endif()
# The libraries come with their symbols, which would treble the package; the user needs none.
install(CODE "
    file(GLOB_RECURSE libraries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \${libraries} COMMAND_ERROR_IS_FATAL ANY)
")

set(CPACK_GENERATOR ZIP NSIS)
# The values below reach the package generators as written, quotes and backslashes included.
set(CPACK_VERBATIM_VARIABLES TRUE)
set(CPACK_PACKAGE_NAME segmentor)
set(CPACK_PACKAGE_VENDOR "${SEGMENTOR_MAKER}")
set(CPACK_PACKAGE_FILE_NAME segmentor-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculator for welded segmented pipe elbows")
# A plain folder name: some tools and shortcut files of older systems keep paths in the ANSI code page.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Segmentor)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY segmentor)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows-package-generators.cmake)

# The installer's script is our own template, NSIS.template.in beside this file, which cpack finds on its module path;
# the values it reads follow.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_NSIS_COMPRESSOR lzma)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "${SEGMENTOR_TITLE}")
set(CPACK_NSIS_BRANDING_TEXT "${SEGMENTOR_TITLE} ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/segmentor.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/segmentor.ico)
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${PROJECT_SOURCE_DIR}/res/installer.bmp)
set(CPACK_NSIS_INSTALLED_ICON_NAME segmentor.exe)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
set(CPACK_NSIS_URL_INFO_ABOUT "${SEGMENTOR_WEBSITE}")
set(CPACK_SEGMENTOR_RUNNING_MUTEX "${SEGMENTOR_RUNNING_MUTEX}")
set(CPACK_SEGMENTOR_WINDOWS_VERSION "${SEGMENTOR_WINDOWS_VERSION}")
set(CPACK_SEGMENTOR_VERSION_TEXT "${SEGMENTOR_VERSION_TEXT}")
set(CPACK_SEGMENTOR_COPYRIGHT "${SEGMENTOR_COPYRIGHT}")
# An installed copy proposes the user's documents folder for saved reports, an unpacked zip its own folder: the
# installer alone leaves this marker beside the program.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "FileOpen $0 \"$INSTDIR\\segmentor.installed\" w\nFileClose $0")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Delete \"$INSTDIR\\segmentor.installed\"")
include(CPack)
