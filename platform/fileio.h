// Files: the open, create, read, write and close calls that drawing files
// go through.
//
// A file is never overwritten in place. FileCreate writes to a new file in
// the folder of the one it replaces (following a symbolic link to its
// target); only FileCommit, after the data is on the disk, renames it over
// the old name. A replacement that is closed without a commit, or whose
// commit fails, is removed and leaves the old file as it was.
//
// Paths are 8-bit text taken as they stand: nothing in them is interpreted
// beyond naming the file.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/types.h"

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

// A path as the user reads it in captions, menus and messages: its bytes
// decoded from the file system's encoding into the program's Windows-1252
// text. A character Windows-1252 cannot hold shows as '?'.
std::string PathShownText(const char* path);
// Removes the replacements that saves of the file at path left behind when
// their process was killed part-way: those named after it (as FileCreate
// names them) with the id of a process that no longer runs. A replacement
// of a process still running, another copy of the program's, is kept.
// FileCreate does this first.
void FileRemoveStaleReplacements(const char* path);

// Opens an existing file for reading.
HFILE FileOpen(const char* path);

// Starts a replacement for the file at path (which need not exist). Fails
// when the old file cannot be written or its folder takes no new file.
HFILE FileCreate(const char* path);

// Where the next bytes of the file read (or written) last are taken from
// (or go) in its buffer, and where that room ends: a read or write of a
// field, a few bytes, that fits there is a copy in place rather than a
// call. Only the implementation opens and closes the rooms; FileReadThrough
// and FileWriteThrough do everything else FileRead and FileWrite do.
struct FileRoom {
  HFILE file = HFILE_ERROR;
  unsigned char* next = nullptr;
  unsigned char* end = nullptr;
};
extern FileRoom FileReadRoom;
extern FileRoom FileWriteRoom;

UINT FileReadThrough(HFILE file, void* buffer, UINT count);
UINT FileWriteThrough(HFILE file, const void* buffer, UINT count);

// Both return the number of bytes transferred; fewer than count means end
// of file (read) or an error.
inline UINT FileRead(HFILE file, void* buffer, UINT count) {
  FileRoom& room = FileReadRoom;
  if (file != room.file || count >= static_cast<size_t>(room.end - room.next))
    return FileReadThrough(file, buffer, count);
  std::memcpy(buffer, room.next, count);
  room.next += count;
  return count;
}
inline UINT FileWrite(HFILE file, const void* buffer, UINT count) {
  FileRoom& room = FileWriteRoom;
  if (file != room.file || count >= static_cast<size_t>(room.end - room.next))
    return FileWriteThrough(file, buffer, count);
  std::memcpy(room.next, buffer, count);
  room.next += count;
  return count;
}

// Puts a replacement in place: flushes it to the disk, gives it the old
// file's permissions and renames it over the old name. Closes the handle in
// every case; 1 on success.
int FileCommit(HFILE file);

// Closes a handle. A replacement that was not committed is removed.
void FileClose(HFILE file);
