# The Windows package: one folder with the two programs, the Qt libraries and plugins they load and the mingw-w64
# runtime, as a zip that runs where it is unpacked and as an installer (NSIS) with a Start-menu entry and an
# uninstaller. Nothing of the build machine goes in but these files.

# Qt libraries and plugins that the programs load; the test library and the offscreen platform stay out.
set(windows_qt_libraries Qt6Core Qt6Gui Qt6Widgets)
set(windows_qt_plugins platforms/qwindows imageformats/qjpeg styles/qwindowsvistastyle)
# The C++ runtime of the "-posix" compilers, beside the compiler and in the mingw-w64 library folder.
set(windows_runtime libstdc++-6 libgcc_s_seh-1 libwinpthread-1)

install(TARGETS segmentor segmentor-calc RUNTIME DESTINATION .)
foreach(library IN LISTS windows_qt_libraries)
    install(FILES ${QT6_INSTALL_PREFIX}/bin/${library}.dll DESTINATION .)
endforeach()
foreach(plugin IN LISTS windows_qt_plugins)
    get_filename_component(folder ${plugin} DIRECTORY)
    install(FILES ${QT6_INSTALL_PREFIX}/plugins/${plugin}.dll DESTINATION ${folder})
endforeach()
foreach(library IN LISTS windows_runtime)
    find_file(runtime_${library} ${library}.dll
        PATHS /usr/lib/gcc/x86_64-w64-mingw32/${CMAKE_CXX_COMPILER_VERSION}-posix /usr/x86_64-w64-mingw32/lib
        NO_DEFAULT_PATH REQUIRED)
    install(FILES ${runtime_${library}} DESTINATION .)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME segmentor)
set(CPACK_PACKAGE_VENDOR "Сегментор")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME segmentor-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculator for welded segmented pipe elbows")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Сегментор")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY segmentor)
set(CPACK_PACKAGE_EXECUTABLES segmentor "Сегментор")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_NSIS_PACKAGE_NAME "Сегментор ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Сегментор")
set(CPACK_NSIS_INSTALLED_ICON_NAME segmentor.exe)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN segmentor.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The program's names are Russian: the installer is a Unicode one.
set(CPACK_NSIS_DEFINES "Unicode true")
include(CPack)
