# Installing and packaging.
#
# The desktop app looks for its help in a folder "Help" beside its executable, so the
# app and its help live together in lib/rotamond/ and bin/ holds a relative link to
# the app. The command-line front end needs no help pages and goes to bin/ itself.
#
# Around them: the manual pages (scdoc sources in docs/man, built with the programs),
# the desktop entry and AppStream metainfo, the bash completion of rotamond-cli, and
# the copyright and changelog that every Debian package carries.

set(ROTAMOND_APP_DIR lib/rotamond)

find_program(ROTAMOND_GZIP gzip REQUIRED)
option(ROTAMOND_BUILD_MAN "Build and install the manual pages (needs scdoc)" ON)
if(ROTAMOND_BUILD_MAN)
    find_program(ROTAMOND_SCDOC scdoc)
    if(NOT ROTAMOND_SCDOC)
        message(FATAL_ERROR "The manual pages need scdoc: run tools/setup, "
                            "or configure with -DROTAMOND_BUILD_MAN=OFF")
    endif()
endif()

# rotamond_man_page(<name> <section>): builds docs/man/<name>.<section>.scd into a
# gzipped page with every build and installs it.
function(rotamond_man_page name section)
    if(NOT ROTAMOND_BUILD_MAN)
        return()
    endif()
    set(source ${CMAKE_SOURCE_DIR}/docs/man/${name}.${section}.scd)
    set(page ${CMAKE_BINARY_DIR}/man/${name}.${section}.gz)
    add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -DSCDOC=${ROTAMOND_SCDOC} -DGZIP=${ROTAMOND_GZIP}
                -DSOURCE=${source} -DPAGE=${page}
                -DPROJECT_VERSION=${PROJECT_VERSION}
                -DROTAMOND_WEB_ADDRESS=${ROTAMOND_WEB_ADDRESS}
                -DROTAMOND_HELP_DIR=${CMAKE_INSTALL_PREFIX}/${ROTAMOND_APP_DIR}/Help
                -P ${CMAKE_SOURCE_DIR}/cmake/ScdocToMan.cmake
        DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/ScdocToMan.cmake
        COMMENT "Building the manual page ${name}(${section})"
        VERBATIM)
    add_custom_target(man-${name} ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

if(TARGET rotamond)
    install(TARGETS rotamond RUNTIME DESTINATION ${ROTAMOND_APP_DIR})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${ROTAMOND_APP_DIR}/Help)

    set(link_dir ${CMAKE_BINARY_DIR}/install-links)
    file(MAKE_DIRECTORY ${link_dir})
    file(RELATIVE_PATH link_target ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
         ${CMAKE_INSTALL_PREFIX}/${ROTAMOND_APP_DIR}/rotamond)
    file(CREATE_LINK ${link_target} ${link_dir}/rotamond SYMBOLIC)
    install(FILES ${link_dir}/rotamond DESTINATION ${CMAKE_INSTALL_BINDIR})

    rotamond_man_page(rotamond 1)

    install(FILES ${CMAKE_SOURCE_DIR}/resources/rotamond.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # shared-mime-info's package trigger rebuilds the MIME database from this folder.
    install(FILES ${CMAKE_SOURCE_DIR}/resources/rotamond-mime.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
            RENAME rotamond.xml)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/org.example.rotamond.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/rotamond.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/rotamond-48.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
            RENAME rotamond.png)
endif()

if(TARGET rotamond-cli)
    install(TARGETS rotamond-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    rotamond_man_page(rotamond-cli 1)
    # bash-completion loads completions/<command> the first time <command> is completed.
    install(FILES ${CMAKE_SOURCE_DIR}/resources/rotamond-cli.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
            RENAME rotamond-cli)
endif()

# Debian's names: the package's documents live in share/doc/<package>, and a native
# package's changelog is changelog.gz.
set(ROTAMOND_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/rotamond)
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${ROTAMOND_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/debian/changelog > ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog
    VERBATIM)
add_custom_target(rotamond-changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} ${CMAKE_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${ROTAMOND_DOC_DIR})

set(CPACK_PACKAGE_NAME rotamond)
set(CPACK_PACKAGE_VENDOR "The Rotamond developers")
set(CPACK_PACKAGE_CONTACT "The Rotamond developers <rotamond@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ROTAMOND_WEB_ADDRESS}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Debian packages ship stripped programs; the build keeps its symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION
    "Builds round-robin game schedules for a league, with weekly dates, off dates\nand time slots, and exports them as CSV, HTML or iCalendar or prints them.")
# The Qt platform and image plugins are loaded at run time, so no library
# dependency names them.
set(rotamond_plugin_depends "qt6-qpa-plugins, qt6-image-formats-plugins")
find_program(ROTAMOND_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ROTAMOND_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${rotamond_plugin_depends}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libical3, zlib1g, libzstd1, ${rotamond_plugin_depends}")
endif()
include(CPack)
