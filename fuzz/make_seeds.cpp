// Writes the fuzzers' seed corpus, one folder per target named after it:
// small drawings made by the program's own writer, with each kind of record
// and a few of them together.
// Usage: make_seeds FOLDER
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/drwt.h"
#include "files/dwg_file.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"

namespace {

LOGFONT Font(const char* face, int weight) {
  LOGFONT font = {};
  font.lfWeight = static_cast<int16_t>(weight);
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

void AddOfEachKind(Drawing* d) {
  Group* main = d->GetCurrFigure();
  main->AddElement(new LineElem(TypeLine, 0, RGB(1, 2, 3), 0, 0, 1, 0.5, 100, 50));
  main->AddElement(new ArcElem(TypeArc, 0, RGB(0, 0, 255), 50, 50, 2, 0, 0.5, 2.5, 20));
  main->AddElement(new CircleElem(TypeCircle, 0, 0, -10, 20, 0, 1, 5));
  main->AddElement(new PointElem(TypePoint, 0, 0, 30, 30, 3, 2));
  main->AddElement(new TextElem(TypeText, 0, 0, 10, 80, 0, 5, 0.785, 0, 6, "Draftwright"));
  const LOGFONT font = Font("DejaVu Sans", 700);
  int index = 0;
  d->AddFontTable(&index, &font);
}

bool Write(const std::string& folder, const char* name, Drawing* d) {
  const std::string path = folder + "/" + name;
  return DwgWrite(0, path.c_str(), d) == 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !InitMem(51200, 100)) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/reader_fuzz";
  mkdir(folder.c_str(), 0755);
  bool ok = true;
  Drawing* empty = NewDrawing();
  ok = ok && Write(folder, "empty.dwg", empty);
  delete empty;

  Drawing* every = NewDrawing();
  AddOfEachKind(every);
  ok = ok && Write(folder, "every_kind.dwg", every);
  // Another figure and a line-type table, which only files bring.
  every->AddFigure("PART");
  every->GetCurrFigure()->AddElement(new LineElem(TypeLine, 0, 0, 5, 5, 0, 0, 6, 7));
  every->AddTable("LINE");
  every->GetCurrTable()->AddElement(new LineTable(TypeLineTable, "DASHED", 1, 2));
  ok = ok && Write(folder, "groups.dwg", every);
  delete every;
  FreeMem();
  return ok ? 0 : 1;
}
