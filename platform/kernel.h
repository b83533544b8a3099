// System services: moveable global memory, the module's file name, free
// memory and the system profile.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Global memory. A block is reached through its handle (never 0); locking
// gives its address, which stays the same for the block's whole life, so a
// pointer taken under a lock stays valid until the block is freed.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new block of bytes bytes, zero-filled with GMEM_ZEROINIT; 0 when there
// is no memory for it.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's address, counting one more lock; nullptr for a handle that is
// not a live block.
void* GlobalLock(HGLOBAL block);
// Counts one lock less; non-zero while the block is still locked.
BOOL GlobalUnlock(HGLOBAL block);
// The block's size in bytes; 0 for a handle that is not a live block.
DWORD GlobalSize(HGLOBAL block);
// Frees the block (locked or not); 0 on success, the handle itself when it
// was not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
// Gives the memory of freed blocks back to the system, so that a process
// that once held many blocks does not keep their pages. Returns the bytes
// that may still be allocated (under the test limit), at most 0xFFFFFFFF.
DWORD GlobalCompact(DWORD minFree);

// Every block starts on a boundary of this many bytes.
constexpr DWORD GlobalBlockAlignment = 16;

// A reserve: one range of address space for a run of blocks that are taken
// from it in order and given back all together, as a store's are. Its pages
// are only taken from the system as they are first written, in huge pages
// where the system has them. 0 when no such range can be had. A reserve is
// freed after its blocks (freeing it fails while any is live); its pages
// are kept for the next reserve of at most its size, until GlobalCompact
// gives them back.
HGLOBAL GlobalReserve(uint64_t bytes);
// The reserve's next bytes bytes (from the next boundary) as a block, held and counted like one of
// GlobalAlloc's (GMEM_ZEROINIT zero-fills it); 0 when the reserve has not
// that much room left or there is no memory for it.
HGLOBAL GlobalAllocFrom(HGLOBAL reserve, UINT flags, DWORD bytes);

// The program file's full path, cut to size - 1 bytes and terminated;
// returns the number of bytes copied.
int GetModuleFileName(HINSTANCE instance, char* buffer, int size);

// Free memory in bytes (the flags are unused).
DWORD GetFreeSpace(UINT flags);

// The system profile: an INI file with sections such as [intl] and
// [windows]. Section and key names ignore case. A key missing from the file
// is taken from the desktop where the desktop has one ([intl] sDecimal and
// iMeasure from the locale, [windows] device from the default CUPS queue
// as "queue,cups,queue"); otherwise the caller's default stands.
//
// Copies the value (or the default) into buffer, cut to size - 1 bytes
// without splitting a character; returns the number of bytes copied.
int GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size);
// From now on the profile reads value for the key, whatever the file or
// the desktop say; the file is not written (a batch job's own printer). A
// null value ends the override.
void OverrideProfileString(const char* section, const char* key, const char* value);
// The value read as a decimal integer; the default when the key is missing
// or its value does not begin with a number.
UINT GetProfileInt(const char* section, const char* key, int defaultValue);
// Sets the key in the profile file (a null value removes it); FALSE when the
// file could not be written.
BOOL WriteProfileString(const char* section, const char* key, const char* value);
// The profile file's path: $DRAFTWRIGHT_PROFILE, else
// $XDG_CONFIG_HOME/draftwright/profile.ini (~/.config when unset). The text
// lives until the next call.
const char* GetProfileFileName();
