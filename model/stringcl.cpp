/*
 * Holds one text in its own global block, locked only while bytes are copied; a Handle of 0 means
 * no text, as after a failed SetString.
 */
#include "model/stringcl.h"

#include <cstring>

#include "platform/kernel.h"

String::String(const char* text) { SetString(text); }

String::~String() {
  if (Handle != 0) GlobalFree(Handle);
}

int String::SetString(const char* text) {
  if (Handle != 0) GlobalFree(Handle);
  Handle = 0;
  if (!text) return 0;
  // Counting stops at 129, enough to detect an overlong text: 128 characters fit, 129 are refused,
  // and the old text is gone by then.
  std::size_t length = strnlen(text, MaxLength + 1);
  if (length > static_cast<std::size_t>(MaxLength)) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(length + 1));
  if (block == 0) return 0;
  char* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return 0;
  }
  std::memcpy(bytes, text, length + 1);
  GlobalUnlock(block);
  Handle = block;
  return 1;
}

int String::GetString(char* buffer) const {
  if (Handle == 0) return 0;
  const char* bytes = static_cast<const char*>(GlobalLock(Handle));
  if (!bytes) return 0;
  std::memcpy(buffer, bytes, GlobalSize(Handle));
  GlobalUnlock(Handle);
  return 1;
}
