# The icon "DRWT" is drawn once, as resources/drwt.svg; the PNG sizes that
# are installed and the picture the program's window shows are made from it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ICON_SIZES 16 32 48 256)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ICON_PNGS "")
foreach(size ${ICON_SIZES})
  add_custom_command(OUTPUT ${ICON_DIR}/drwt-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${ICON_DIR}/drwt-${size}.png ${CMAKE_SOURCE_DIR}/resources/drwt.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/drwt.svg)
  list(APPEND ICON_PNGS ${ICON_DIR}/drwt-${size}.png)
endforeach()
string(REPLACE ";" "," ICON_SIZE_LIST "${ICON_SIZES}")
add_custom_command(OUTPUT ${ICON_DIR}/drwt_icon.cpp
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${ICON_DIR}/drwt_icon.cpp -DSIZES=${ICON_SIZE_LIST} -DPNG_DIR=${ICON_DIR}
          -P ${CMAKE_SOURCE_DIR}/resources/embed_icon.cmake
  DEPENDS ${ICON_PNGS} ${CMAKE_SOURCE_DIR}/resources/embed_icon.cmake)
set(DRWT_ICON_SOURCE ${ICON_DIR}/drwt_icon.cpp)
