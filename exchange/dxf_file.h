// DXF exchange: reading another program's drawing into a new drawing, and
// writing a drawing as DXF (AutoCAD 2000) for other programs.
//
// An import happens in two steps so that a file that cannot be read leaves
// the current drawing alone: DxfRead reads and checks the whole file into a
// DxfImport, and only then DxfBuild puts its elements into a new drawing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "model/mem_mgr.h"
#include "platform/types.h"

class Drawing;

// What the conversions need of the current attributes.
struct DxfSettings {
  double plotScale = 100.0;  // drawing units per plot inch: text heights and lineweights
  int pointType = 0;         // $PDMODE of an export
  double pointSize = 2.0;    // $PDSIZE of an export
  // The store an import goes into: it makes no more elements than this
  // holds. The largest store unless the caller says.
  unsigned int storeBlockSize = StoreMaxBlockSize;
  unsigned int storeBlocks = StoreMaxBlocks;
};

// The current attributes' plot scale, point type and point size.
DxfSettings DxfCurrentSettings();

// A DXF file read and checked, not yet in any drawing.
class DxfImport {
 public:
  DxfImport();
  ~DxfImport();
  DxfImport(const DxfImport&) = delete;
  DxfImport& operator=(const DxfImport&) = delete;

  struct Content;
  std::unique_ptr<Content> content;
};

// Reads and checks the DXF file at path. 1 with import filled; 0 after
// telling the user (owner window) why the file cannot be imported: also
// when it makes more elements than settings' store holds (the message
// gives the store numbers to start the program with), or when its blocks
// insert one another too many times to walk through.
int DxfRead(HWND window, const char* path, const DxfSettings& settings, DxfImport* import);

// The number of elements DxfBuild makes, and whether a store of blocks
// blocks of blockSize bytes surely holds them (with their nodes and fonts).
size_t DxfElementCount(const DxfImport& import);
int DxfFitsStore(const DxfImport& import, unsigned int blockSize, unsigned int blocks);

// Puts the imported elements into the drawing's current figure and the fonts
// they use into its "FONT" table (proposing numbers from *numFonts on, which
// grows with each new entry), and sets the drawing's window to their
// extents. 1, or 0 when the store ran out (the memory manager has said so).
int DxfBuild(const DxfImport& import, Drawing* drawing, int* numFonts);

// What the import made and what it left out, for the user:
// "Imported 10234 elements. Skipped: 12 HATCH, 3 SPLINE."
std::string DxfImportSummary(const DxfImport& import);

// Writes the drawing's figure "MAIN" as a DXF file at path; 1 when the whole
// file was written, 0 after telling the user. An existing file of that name
// is replaced only by a complete new one.
int DxfWrite(HWND window, const char* path, Drawing* drawing, const DxfSettings& settings);
