# Writes a C++ source that holds the icon "DRWT" as the PNG files made from
# its SVG, so that the window shows the very picture that is installed.
# Run with -DOUTPUT=file.cpp -DSIZES=16,32,... -DPNG_DIR=folder, the
# folder holding drwt-<size>.png for every size.
string(REPLACE "," ";" SIZES "${SIZES}")
set(body "")
set(rows "")
foreach(size ${SIZES})
  file(READ "${PNG_DIR}/drwt-${size}.png" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND body "const unsigned char Png${size}[] = {\n    ${bytes}\n};\n")
  string(APPEND rows "    {${size}, Png${size}, sizeof Png${size}},\n")
endforeach()
list(LENGTH SIZES count)
file(WRITE "${OUTPUT}.new"
  "// Made by resources/embed_icon.cmake from resources/drwt.svg; do not edit.\n"
  "#include \"resources/resources.h\"\n\n"
  "namespace {\n${body}}  // namespace\n\n"
  "const IconImage DrwtIconImages[] = {\n${rows}};\n"
  "const size_t DrwtIconImageCount = ${count};\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
