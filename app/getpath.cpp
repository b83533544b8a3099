/*
 * Cuts the running program's file name after its last slash, leaving the directory prefix.
 */
#include "app/getpath.h"

#include <cstring>

#include "model/attributes.h"
#include "platform/kernel.h"

void GetPath(char* buffer) {
  int length = GetModuleFileName(hInst, buffer, 257);
  buffer[length > 0 ? length : 0] = '\0';
  if (char* separator = std::strrchr(buffer, '/')) separator[1] = '\0';
}
