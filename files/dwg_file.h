// Drawing files: writing a drawing to disk and reading it back.
//
// A file is a 102-byte header followed by a flat stream of records, each
// opened by a 16-bit type code; all numbers little-endian, no padding.
// Group header records open a figure or a table, and the element and table
// entry records after them belong to it. Each element class writes and reads
// its own record through its Write and Read members.
#pragma once

#include "platform/types.h"

class Drawing;

// Writes the drawing to path; 1 when the whole file was written. The old
// file of that name is replaced only by a complete new one.
int DwgWrite(HWND window, const char* path, Drawing* drawing);

// Checks that the file at path would read, records and store room, without
// touching the drawing open now; 1 when it would, else 0 after saying why.
int DwgCheck(HWND window, const char* path);

// The number of blocks of blockSize bytes, or else of the largest blocks
// (blockSize then says how large), of a store that holds the drawing at
// path; 0 without a word when the file would not read or no store holds it.
int DwgStoreFor(const char* path, unsigned int* blockSize, unsigned int* blocks);

// Reads the file at path into a new, empty drawing; 1 when it was read.
int DwgRead(HWND window, const char* path, Drawing* drawing);
