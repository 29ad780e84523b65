# SPDX-License-Identifier: GPL-3.0-or-later
# Installing on Linux: the calculator's desktop entry and icon, the manual pages, and a Debian package of everything
# that `cmake --install` puts in place, made by CPack (cpack --config CPackConfig.cmake, or scripts/package).
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/res/segmentor.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
# The desktop entry names the program by its absolute path, which is known only when installing (cmake --install
# --prefix may change the prefix); DESTDIR is not part of it.
install(CODE "
    set(SEGMENTOR_TITLE \"${SEGMENTOR_TITLE}\")
    set(bindir \"${CMAKE_INSTALL_BINDIR}\")
    cmake_path(ABSOLUTE_PATH bindir BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\")
    set(SEGMENTOR_EXEC \"\${bindir}/segmentor\")
    configure_file(\"${PROJECT_SOURCE_DIR}/res/segmentor.desktop.in\" \"${PROJECT_BINARY_DIR}/install/segmentor.desktop\"
                   @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
         FILES \"${PROJECT_BINARY_DIR}/install/segmentor.desktop\")
")

# The files that Debian keeps compressed, the manual pages and the changelog, are installed as gzip -9n makes them
# (no name, no time stamp, so the same text gives the same bytes).
function(segmentor_install_gzipped source destination)
    cmake_path(GET source FILENAME name)
    set(compressed ${PROJECT_BINARY_DIR}/install/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${source} ${compressed}
        DEPENDS ${source} VERBATIM)
    string(MAKE_C_IDENTIFIER ${name} target)
    add_custom_target(segmentor-gzip-${target} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()

set(manual_pages segmentor.1 segmentor-calc.1 segmentor-cad.1)
if(TARGET segmentor-template)
    list(APPEND manual_pages segmentor-template.1)
endif()
foreach(page IN LISTS manual_pages)
    segmentor_install_gzipped(${PROJECT_SOURCE_DIR}/man/${page} ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Debian wants the licence and a changelog in the package's documentation folder; the licence names the system's copy
# of the GPL. The changelog's one entry is this version, dated by its release month.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/segmentor)
file(WRITE ${PROJECT_BINARY_DIR}/install/copyright
"${SEGMENTOR_TITLE}, a calculator for welded segmented pipe elbows.
Copyright ${SEGMENTOR_RELEASE_YEAR} the developers of ${SEGMENTOR_TITLE} <${SEGMENTOR_EMAIL}>

${SEGMENTOR_TITLE} is free software: you can redistribute it and/or modify it under the terms of the GNU General Public
License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any
later version.

On Debian systems, the complete text of the GNU General Public License version 3 can be found in
/usr/share/common-licenses/GPL-3.
")
install(FILES ${PROJECT_BINARY_DIR}/install/copyright DESTINATION ${docdir})
string(REGEX REPLACE "^([0-9][0-9])\\.([0-9][0-9][0-9][0-9])$" "\\2-\\1-01" release_day "${SEGMENTOR_RELEASE_DATE}")
execute_process(COMMAND date -u -R -d "${release_day} 00:00:00" OUTPUT_VARIABLE release_time
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${PROJECT_BINARY_DIR}/install/changelog
"segmentor (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- Segmentor developers <${SEGMENTOR_EMAIL}>  ${release_time}
")
segmentor_install_gzipped(${PROJECT_BINARY_DIR}/install/changelog ${docdir})

# The Debian package: segmentor_<version>_<architecture>.deb. dpkg-shlibdeps (dpkg-dev) finds the packages of the
# libraries that the programs link; the rest are named here: Qt's platform plugins (the window programs need xcb,
# the template program the offscreen one, which libqt6gui6 holds), and, only recommended, Qt's own translations and
# the session bus that starts the CAD host for the sketch button (without one the button says so).
set(CPACK_GENERATOR DEB)
# CPack packs what the tree has built (the package test runs it once every test program is built) instead of
# building the whole tree again first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME segmentor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Segmentor developers <${SEGMENTOR_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for welded segmented pipe elbows")
if(TARGET segmentor-template)
    set(package_programs "The package holds the window program segmentor, the command-line
calculator segmentor-calc, the template program segmentor-template, which
prints templates at 1:1, and the CAD host segmentor-cad, which the session
bus starts for the window program.")
else()
    set(package_programs "The package holds the window program segmentor, the command-line
calculator segmentor-calc and the CAD host segmentor-cad, which the
session bus starts for the window program.")
endif()
set(CPACK_PACKAGE_DESCRIPTION
"From six values (pipe diameter, wall thickness, bend radius, bend angle,
number of full segments and cut allowance) Segmentor computes the flat
cutting pattern of a half-segment (13 marking ordinates, the development
length and the marking step) and the sheet material, shows them on scheme
pictures and in a plain-text report, and draws the development at full
scale in its CAD host. The user interface is Russian.

${package_programs}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SEGMENTOR_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, default-dbus-session-bus | dbus-session-bus")
include(CPack)
