# Desktop integration and the Debian package. Included from the top
# CMakeLists after the orvendal target: installs the launcher, the AppStream
# metainfo, the hicolor icons, the manual page and the package documents under
# the GNUInstallDirs paths, and sets up CPack to build orvendal_<version>_<arch>.deb.
include(GNUInstallDirs)

set(ORVENDAL_APP_ID org.orvendal.Orvendal)
# ORVENDAL_VERSION_TEXT, the program's own version as "orvendal --version"
# prints it, comes from project() in the top CMakeLists; the Debian revision
# below adds "-1" to it.

set(ORVENDAL_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
# The release date is typed once, in the trailer line of the newest entry of
# packaging/changelog (" -- name <address>  Fri, 18 Dec 2026 12:00:00 +0000");
# the manual page and the metainfo get it as ORVENDAL_RELEASE_DATE, 2026-12-18.
file(STRINGS ${ORVENDAL_PACKAGING_DIR}/changelog ORVENDAL_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
if(NOT ORVENDAL_CHANGELOG_TRAILER MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog: no release date in \"${ORVENDAL_CHANGELOG_TRAILER}\"")
endif()
set(ORVENDAL_RELEASE_YEAR ${CMAKE_MATCH_3})
set(ORVENDAL_RELEASE_DAY ${CMAKE_MATCH_1})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} ORVENDAL_RELEASE_MONTH)
if(ORVENDAL_RELEASE_MONTH LESS 0)
    message(FATAL_ERROR "packaging/changelog: no month called ${CMAKE_MATCH_2}")
endif()
math(EXPR ORVENDAL_RELEASE_MONTH "${ORVENDAL_RELEASE_MONTH} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${ORVENDAL_RELEASE_MONTH}" length)
if(length EQUAL 1)
    set(ORVENDAL_RELEASE_MONTH 0${ORVENDAL_RELEASE_MONTH})
endif()
string(LENGTH "${ORVENDAL_RELEASE_DAY}" length)
if(length EQUAL 1)
    set(ORVENDAL_RELEASE_DAY 0${ORVENDAL_RELEASE_DAY})
endif()
set(ORVENDAL_RELEASE_DATE ${ORVENDAL_RELEASE_YEAR}-${ORVENDAL_RELEASE_MONTH}-${ORVENDAL_RELEASE_DAY})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVENDAL_PACKAGING_DIR}/changelog)
set(ORVENDAL_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
# One drawing of the icon serves the window and the desktop. The PNG sizes are
# rendered from it by packaging/icons/render-icons.sh and kept in the tree, so
# building needs no SVG renderer.
set(ORVENDAL_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/../shell/main_frame/icons/orvendal.svg)
cmake_path(NORMAL_PATH ORVENDAL_ICON_SVG)
set(ORVENDAL_ICON_SIZES 16 32 48 64 128 256)

# Manual pages and Debian changelogs are installed compressed, without name or
# time stamp, so that the package is the same on every build.
find_program(ORVENDAL_GZIP gzip REQUIRED)
function(orvendal_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVENDAL_PACKAGING_OUT}
        COMMAND ${ORVENDAL_GZIP} -9n -c ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${source}"
        VERBATIM)
endfunction()
# The manual page and the metainfo name the version; they are made from their
# templates. Made files live in ORVENDAL_PACKAGING_OUT, beside the launcher.
configure_file(${ORVENDAL_PACKAGING_DIR}/orvendal.1.in ${ORVENDAL_PACKAGING_OUT}/orvendal.1 @ONLY)
configure_file(${ORVENDAL_PACKAGING_DIR}/${ORVENDAL_APP_ID}.metainfo.xml.in
               ${ORVENDAL_PACKAGING_OUT}/${ORVENDAL_APP_ID}.metainfo.xml @ONLY)
configure_file(${ORVENDAL_PACKAGING_DIR}/${ORVENDAL_APP_ID}.desktop
               ${ORVENDAL_PACKAGING_OUT}/${ORVENDAL_APP_ID}.desktop COPYONLY)
orvendal_gzip(${ORVENDAL_PACKAGING_OUT}/orvendal.1 ${ORVENDAL_PACKAGING_OUT}/orvendal.1.gz)
orvendal_gzip(${ORVENDAL_PACKAGING_DIR}/changelog ${ORVENDAL_PACKAGING_OUT}/changelog.Debian.gz)
add_custom_target(orvendal_packaging_files ALL
    DEPENDS ${ORVENDAL_PACKAGING_OUT}/orvendal.1.gz ${ORVENDAL_PACKAGING_OUT}/changelog.Debian.gz)

install(FILES ${ORVENDAL_PACKAGING_OUT}/${ORVENDAL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORVENDAL_PACKAGING_OUT}/${ORVENDAL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ORVENDAL_ICON_SIZES})
    install(FILES ${ORVENDAL_PACKAGING_DIR}/icons/hicolor/${size}x${size}/apps/${ORVENDAL_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ORVENDAL_ICON_SVG} RENAME ${ORVENDAL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ORVENDAL_PACKAGING_OUT}/orvendal.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ORVENDAL_PACKAGING_DIR}/copyright ${ORVENDAL_PACKAGING_OUT}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvendal)
set(CPACK_PACKAGE_VERSION ${ORVENDAL_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR "Orvendal developers")
set(CPACK_PACKAGE_CONTACT "Orvendal developers <dev@orvendal.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for diagrams drawn with text characters")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvendal developers <dev@orvendal.org>")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvendal.org/free/orvendal.htm")
# The Qt libraries come from dpkg-shlibdeps. Two things the binary does not
# link but cannot run without: a platform plugin to open windows (only
# recommended by the Qt packages) and a fixed-pitch font for the grid.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
# CPack puts the summary above this text and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Orvendal draws boxes, lines and labels made of characters such as *, +, |
and - on a fixed grid of character cells, with the mouse. In Auto mode a
stroke picks - or | from the direction of movement and puts + at corners
and crossings. Rectangles can be copied and cut as plain text, and text can
be pasted or inserted from library files of ready-made parts.

Drawings are saved as plain text files that any program can read.")
include(CPack)
