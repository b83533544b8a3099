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
