# The Debian package: `cpack -G DEB` in the build folder makes
# draftwright_VERSION_ARCH.deb of what `cmake --install` puts under /usr,
# with the libraries it needs found from the program (dpkg-shlibdeps).

# The version is the one the program shows.
file(STRINGS ${CMAKE_SOURCE_DIR}/app/command_line.h VERSION_LINE REGEX "VersionText = \"Draftwright ")
string(REGEX REPLACE ".*\"Draftwright ([^\"]+)\".*" "\\1" DRAFTWRIGHT_VERSION "${VERSION_LINE}")

# The AppStream metadata, with the version in its releases.
set(METAINFO_ID org.draftwright.Draftwright)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${METAINFO_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${METAINFO_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${METAINFO_ID}.metainfo.xml DESTINATION share/metainfo)

# Debian's documentation of a package: its changelog, compressed.
set(CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(draftwright_changelog ALL DEPENDS ${CHANGELOG_GZ})
install(FILES ${CHANGELOG_GZ} DESTINATION share/doc/draftwright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME draftwright)
set(CPACK_PACKAGE_VERSION ${DRAFTWRIGHT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Draftwright developers")
set(CPACK_PACKAGE_CONTACT "Draftwright developers <maintainers@users.noreply.c-seed-3a2aee3f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive two-dimensional drafting")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# After the summary, each line of it is indented as the control file's
# fields are; a line "." stands between paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Draftwright draws lines, arcs, circles, point markers and texts in world
coordinates, selects and edits them, zooms and pans, saves and opens
drawings in its own DWG format, imports and exports DXF, and plots a
drawing on one page at a chosen scale or fitted to the page.
.
On the command line it plots drawings to PDF and converts them to DXF, SVG
and PNG without a window, and it gives file managers previews of drawings.")
include(CPack)
