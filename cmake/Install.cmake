# Installing and packaging.
#
# The desktop app looks for its help in a folder "Help" beside its executable, so the
# app and its help live together in lib/rotamond/ and bin/ holds a relative link to
# the app. The command-line front end needs no help pages and goes to bin/ itself.

set(ROTAMOND_APP_DIR lib/rotamond)

if(TARGET rotamond)
    install(TARGETS rotamond RUNTIME DESTINATION ${ROTAMOND_APP_DIR})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${ROTAMOND_APP_DIR}/Help)

    set(link_dir ${CMAKE_BINARY_DIR}/install-links)
    file(MAKE_DIRECTORY ${link_dir})
    file(RELATIVE_PATH link_target ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
         ${CMAKE_INSTALL_PREFIX}/${ROTAMOND_APP_DIR}/rotamond)
    file(CREATE_LINK ${link_target} ${link_dir}/rotamond SYMBOLIC)
    install(FILES ${link_dir}/rotamond DESTINATION ${CMAKE_INSTALL_BINDIR})

    install(FILES ${CMAKE_SOURCE_DIR}/resources/rotamond.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/rotamond.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/rotamond-48.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
            RENAME rotamond.png)
endif()

if(TARGET rotamond-cli)
    install(TARGETS rotamond-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME rotamond)
set(CPACK_PACKAGE_VENDOR "The Rotamond developers")
set(CPACK_PACKAGE_CONTACT "The Rotamond developers <rotamond@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://rotamond.example.org/")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Debian packages ship stripped programs; the build keeps its symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION
    "Builds round-robin game schedules for a league, with weekly dates, off dates\nand time slots, and exports them as CSV or HTML or prints them.")
# The Qt platform and image plugins are loaded at run time, so no library
# dependency names them.
set(rotamond_plugin_depends "qt6-qpa-plugins, qt6-image-formats-plugins")
find_program(ROTAMOND_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ROTAMOND_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${rotamond_plugin_depends}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), ${rotamond_plugin_depends}")
endif()
include(CPack)
