# Installation into a prefix (GNUInstallDirs) and the Debian package (CPack):
#   cmake --install build --prefix /usr/local     (or ~/.local for one user)
#   cpack --config build/CPackConfig.cmake -B build
include(GNUInstallDirs)

# The program finds its installed desktop entry and MIME type from its own place, and
# tells its version.
file(RELATIVE_PATH PLUMTAK_DATADIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/ShellRegistration.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS PLUMTAK_DATADIR_FROM_BINDIR="${PLUMTAK_DATADIR_FROM_BINDIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/CommandLine.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS PLUMTAK_VERSION="${PROJECT_VERSION}")

set(DESKTOP_DIR ${CMAKE_SOURCE_DIR}/res/desktop)
set(APP_ID io.github.plumtak.Plumtak)

# The manual page, compressed as Debian keeps them.
configure_file(${DESKTOP_DIR}/plumtak.1 ${CMAKE_BINARY_DIR}/plumtak.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/plumtak.1.gz
    COMMAND sh -c "gzip -9n -c plumtak.1 > plumtak.1.gz"
    DEPENDS ${CMAKE_BINARY_DIR}/plumtak.1
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    VERBATIM)
add_custom_target(plumtak_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/plumtak.1.gz)

install(TARGETS plumtak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DESKTOP_DIR}/plumtak.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DESKTOP_DIR}/plumtak-qz1.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${DESKTOP_DIR}/${APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/plumtak.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/res/plumtak.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/res/icons/1-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME plumtak.png)
endforeach()

# Installed straight into a prefix, the desktop's caches for it are brought up to date;
# a package leaves that to the system's triggers.
install(CODE "set(PLUMTAK_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
    if("$ENV{DESTDIR}" STREQUAL "" AND NOT CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
        set(share "${PLUMTAK_DATADIR}")
        if(NOT IS_ABSOLUTE "${share}")
            set(share "${CMAKE_INSTALL_PREFIX}/${share}")
        endif()
        find_program(PLUMTAK_UPDATE_MIME update-mime-database)
        find_program(PLUMTAK_UPDATE_DESKTOP update-desktop-database)
        find_program(PLUMTAK_UPDATE_ICONS gtk-update-icon-cache)
        if(PLUMTAK_UPDATE_MIME)
            execute_process(COMMAND ${PLUMTAK_UPDATE_MIME} "${share}/mime")
        endif()
        if(PLUMTAK_UPDATE_DESKTOP)
            execute_process(COMMAND ${PLUMTAK_UPDATE_DESKTOP} -q "${share}/applications")
        endif()
        if(PLUMTAK_UPDATE_ICONS AND EXISTS "${share}/icons/hicolor/index.theme")
            execute_process(COMMAND ${PLUMTAK_UPDATE_ICONS} -q -t "${share}/icons/hicolor")
        endif()
    endif()
]])

# The licence travels with every installation; the package's changelog and its lintian
# overrides only with the package (cmake/DebianPackageFiles.cmake.in adds them to it).
set(DEBIAN_DIR ${CMAKE_SOURCE_DIR}/res/debian)
install(FILES ${DEBIAN_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/plumtak)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plumtak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Plumtak developers")
set(PLUMTAK_PACKAGE_MAINTAINER "Plumtak developers <plumtak-devel@googlegroups.com>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT "${PLUMTAK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/plumtak/plumtak")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sticky notes on the desktop, shared with colleagues")
# Lines of at most 80 columns, paragraphs apart: the control file keeps them as they are.
file(READ ${DEBIAN_DIR}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DEBIAN_DIR}/description)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries it links are found by dpkg-shlibdeps; these are what it loads at run
# time: the SVG icon plug-ins and metric-compatible faces for Times New Roman, Arial and
# Courier New, which notes and RTF files name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-liberation2")
# Mail and files of other types open through xdg-open; the registry reads in sqlite3; Qt's
# own catalogues translate its standard buttons and dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "shared-mime-info, desktop-file-utils, hicolor-icon-theme, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlite3")
set(PLUMTAK_DEBIAN_DIR ${DEBIAN_DIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/DebianPackageFiles.cmake.in
               ${CMAKE_BINARY_DIR}/DebianPackageFiles.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/DebianPackageFiles.cmake)
include(CPack)

if(TARGET tst_package)
    target_compile_definitions(tst_package PRIVATE
        PLUMTAK_CPACK="${CMAKE_CPACK_COMMAND}"
        PLUMTAK_CMAKE="${CMAKE_COMMAND}"
        PLUMTAK_BUILD_DIR="${CMAKE_BINARY_DIR}")
    add_dependencies(tst_package plumtak_manpage)
endif()
