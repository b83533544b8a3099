// Drawing files: writing a drawing to disk and reading it back.
//
// A file is a 102-byte header followed by a flat stream of records, each
// opened by a 16-bit type code; all numbers little-endian, no padding.
// Group header records open a figure or a table, and the element and table
// entry records after them belong to it. Each element class writes and reads
// its own record through its Write and Read members.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "model/drawing.h"
#include "platform/fileio.h"
#include "platform/types.h"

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

// A drawing file read as a symbol: the elements of its figure "MAIN" in
// file order and the entries of its "FONT" table, kept outside the store
// (which holds the drawing open now).
struct SymbolFont {
  int index;
  LOGFONT font;
};
struct SymbolDrawing {
  std::vector<ElementFields> elements;
  std::vector<SymbolFont> fonts;
};

// Reads the file at path as a symbol, as Open would read it, but neither
// the drawing open now nor the store is touched; 1 when it was read, else 0
// after telling the user why.
int DwgReadSymbol(HWND window, const char* path, SymbolDrawing* symbol);

// Writes a drawing file of the elements alone, on the layer "0", with the
// drawing's plot scale, the view given and its "FONT" table: the file Save
// would write for a drawing that held only them. The old file of that name
// is replaced only by a complete new one; 1 when the file was written.
int DwgWriteSymbol(HWND window, const char* path, Drawing* drawing, const std::vector<ElementFields>& elements,
                   const double view[4]);

// Writes a drawing to a file a part at a time, so that a large drawing does
// not hold up the window: the program runs on between the parts. The file
// is what DwgWrite would write (with the window given as the view) and
// replaces the old one of its name only once it is whole. A change of the
// drawing's elements between two parts ends the write without a file, as
// the elements still to be written may be gone. Tells the user nothing.
class DwgPartWriter {
 public:
  enum class Step { Writing, Done, Failed, Changed };

  DwgPartWriter() = default;
  ~DwgPartWriter() { Abandon(); }
  DwgPartWriter(const DwgPartWriter&) = delete;
  DwgPartWriter& operator=(const DwgPartWriter&) = delete;

  // Starts the file at path with the drawing's header; false when it cannot
  // be made.
  bool Start(const char* path, Drawing* drawing, const double window[4]);
  // Writes on until the drawing is written (and its file in place) or the
  // deadline has passed.
  Step Continue(std::chrono::steady_clock::time_point deadline);
  bool Busy() const { return file_ != HFILE_ERROR; }
  // Ends a write under way; the old file stays as it was.
  void Abandon();

 private:
  bool NextGroup();
  Step Finish(Step step);

  HFILE file_ = HFILE_ERROR;
  Drawing* drawing_ = nullptr;
  uint64_t changes_ = 0;
  Group* group_ = nullptr;  // the group being written,
  bool tables_ = false;     // a table (else a figure),
  Node* node_ = nullptr;    // at this node (null: its header is next)
  bool started_ = false;    // whether its header is written
};
