# cmake --install build --prefix P: the program in P/bin and the rest in
# P/share, where the program and the desktop look for it.
install(TARGETS draftwright RUNTIME DESTINATION bin)
install(FILES resources/drwt.hlp DESTINATION share/draftwright)
install(FILES resources/draftwright.desktop DESTINATION share/applications)
install(FILES resources/draftwright.xml DESTINATION share/mime/packages)
install(FILES resources/drwt.svg DESTINATION share/icons/hicolor/scalable/apps RENAME draftwright.svg)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/drwt-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME draftwright.png)
endforeach()
# The licence, in the form Debian's packages give it.
install(FILES packaging/copyright DESTINATION share/doc/draftwright)
# The manual page, compressed as the system's are.
find_program(GZIP gzip REQUIRED)
set(MAN_PAGE_GZ ${CMAKE_BINARY_DIR}/man/draftwright.1.gz)
add_custom_command(OUTPUT ${MAN_PAGE_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/man/draftwright.1 > ${MAN_PAGE_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/man/draftwright.1)
add_custom_target(draftwright_man_page ALL DEPENDS ${MAN_PAGE_GZ})
install(FILES ${MAN_PAGE_GZ} DESTINATION share/man/man1)
# The file managers' previews of drawings.
install(FILES packaging/draftwright.thumbnailer DESTINATION share/thumbnailers)
