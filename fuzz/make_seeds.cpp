// Writes the fuzzers' seed corpus, one folder per target named after it,
// with the running program's own writers: drawings with each kind of record
// and a few of them together, the transfer blocks of their selections, and
// the DXF export of one.
// Usage: make_seeds FOLDER
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "clipboard/dwg_mem.h"
#include "commands/document.h"
#include "commands/file_menu.h"
#include "files/dwg_file.h"
#include "fuzz/fuzz_program.h"
#include "model/attributes.h"
#include "model/drawing.h"

namespace {

std::string Folder(const std::string& top, const char* target) {
  const std::string folder = top + "/" + target;
  mkdir(folder.c_str(), 0755);
  return folder;
}

void ChooseFont(const char* face, int weight) {
  LOGFONT font = {};
  font.lfWeight = static_cast<int16_t>(weight);
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  DwgAddFont(0, 120, &font);
}

void DrawOfEachKind() {
  drawing->AddLine(0, RGB(1, 2, 3), 0, 0, 1, 0.5, 100, 50);
  drawing->AddArc(0, RGB(0, 0, 255), 50, 50, 2, 0, 0.5, 2.5, 20);
  drawing->AddCircle(0, 0, -10, 20, 0, 1, 5);
  drawing->AddPoint(0, 0, 30, 30, 3, 2);
  ChooseFont("DejaVu Sans", 700);
  drawing->AddText(0, 0, 10, 80, CurrentFontIndex, 5, 0.785, 0, 6, "Draftwright");
  ChooseFont("Liberation Serif", 400);
  drawing->AddText(0, 0, 40, 10, CurrentFontIndex, 2, 0, 0, 0, "plan");
}

bool WriteDrawing(const std::string& folder, const char* name) {
  return DwgWrite(0, (folder + "/" + name).c_str(), drawing) == 1;
}

// The selection's transfer block, as Copy puts it on the clipboard.
bool WriteSelectionBlock(const std::string& folder, const char* name) {
  Location c1(-1e6, -1e6), c2(1e6, 1e6);
  if (!drawing->SelectElement(&c1, &c2)) return false;
  std::vector<unsigned char> block(SelectionBlockSize(drawing));
  if (block.empty() || !drawing->SelectionToMem(block.data(), block.size(), 25, 25)) return false;
  std::ofstream(folder + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  drawing->ClearSelection();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const std::string top = argv[1];
  mkdir(top.c_str(), 0755);  // may be there already
  fuzz_program::Start(&argc, &argv);
  const std::string drawings = Folder(top, "reader_fuzz");
  const std::string blocks = Folder(top, "clipboard_fuzz");
  const std::string dxfFiles = Folder(top, "dxf_import_fuzz");
  bool ok = WriteDrawing(drawings, "empty.dwg");
  DrawOfEachKind();
  ok = ok && WriteDrawing(drawings, "every_kind.dwg") && WriteSelectionBlock(blocks, "every_kind.blk") &&
       ExportFile(0, (dxfFiles + "/every_kind.dxf").c_str()) == 1;
  // Another figure and a line-type table, which only files bring.
  drawing->AddFigure("PART");
  drawing->GetCurrFigure()->AddElement(new LineElem(TypeLine, 0, 0, 5, 5, 0, 0, 6, 7));
  drawing->AddTable("LINE");
  drawing->GetCurrTable()->AddElement(new LineTable(TypeLineTable, "DASHED", 1, 2));
  ok = ok && WriteDrawing(drawings, "groups.dwg");
  SaveFlag = 0;
  DoMenuNew(hMainWnd, 0, 0, 0);
  drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 10);
  ok = ok && WriteSelectionBlock(blocks, "one_line.blk");
  return ok ? 0 : 1;
}
