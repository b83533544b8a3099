/*
 * Builds and tears down a drawing, adds elements and fonts to it and draws its figures. Figures
 * and tables are chains of groups, and most methods work on whichever group is current, so the
 * SetCurr calls steer where later additions go. A new drawable element passes through one helper
 * that stores it, shows it and records its undo step. Font methods make "FONT" the current table
 * and leave it so.
 */
#include "model/drawing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/drawing_events.h"
#include "model/drawing_internal.h"

using drawing_internal::AppendGroup;
using drawing_internal::DestroyChain;
using drawing_internal::FindGroup;
using drawing_internal::kNameLength;

// ---- The drawing ----

uint64_t NextDrawingSerial() {
  // The first number given out is 1, so 0 never belongs to a drawing.
  static uint64_t last = 0;
  return ++last;
}

Drawing::Drawing()
    : LastFigure(nullptr),
      CurrFigure(nullptr),
      FirstFigure(nullptr),
      LastTable(nullptr),
      CurrTable(nullptr),
      FirstTable(nullptr),
      Selection(nullptr),
      LastEdit(nullptr),
      CurrEdit(nullptr),
      FirstEdit(nullptr),
      LastRedo(nullptr),
      CurrRedo(nullptr),
      FirstRedo(nullptr),
      Window{0.0, 0.0, 100.0, 100.0},
      HeaderSpare{0.0, 0.0, 0.0, 0.0},
      PickAperture(10) {
  AnnounceElementsChanged();
}

Drawing::~Drawing() {
  AnnounceElementsChanged();
  // The select flags are cleared while the figures still hold their elements; after the chains
  // below are destroyed this walk would touch dead objects.
  if (Selection) {
    for (Element* e = Selection->GetFirstElement(); e; e = Selection->GetNextElement()) e->ClearSelect();
    Selection->Reset();
    delete Selection;
  }
  // Undo and redo records point at the elements they changed, so both chains go before the tables
  // and figures, and no record outlives its element.
  DestroyChain(FirstRedo);
  DestroyChain(FirstEdit);
  DestroyChain(FirstTable);
  DestroyChain(FirstFigure);
}

Drawing* NewDrawing() {
  Drawing* result = new Drawing();
  // A failure in either step discards the whole drawing, so a caller gets one with both groups or
  // null. The Drawing itself comes from the ordinary heap; only its groups, nodes and elements use
  // the store.
  if (!result->AddTable("FONT") || !result->AddFigure("MAIN")) {
    delete result;
    return nullptr;
  }
  return result;
}

int Drawing::AddFigure(const char* name) { return AppendGroup(name, LastFigure, CurrFigure, FirstFigure); }
int Drawing::AddTable(const char* name) {
  // Set before the append is tried, so it can be true without a table. While it is false,
  // LayerFlags answers 0 without looking further.
  if (std::strcmp(name, "LAYER") == 0) LayerTableKnown = true;
  return AppendGroup(name, LastTable, CurrTable, FirstTable);
}

int Drawing::SetCurrFigure(const char* name) {
  Group* figure = FindGroup(FirstFigure, name);
  // An unknown name leaves the current figure as it was; DrawFigure relies on this when it returns
  // early.
  if (!figure) return 0;
  CurrFigure = figure;
  return 1;
}

int Drawing::SetCurrTable(const char* name) {
  Group* table = FindGroup(FirstTable, name);
  if (!table) return 0;
  CurrTable = table;
  return 1;
}

namespace {

// Puts a newly made element into the current figure, shows it and records
// its addition as one undo step.
int AddToFigure(Drawing* drawing, DwgElement* element) {
  // Element's operator new is noexcept, so a full store makes the new expression yield null,
  // without running the constructor, and it arrives here.
  if (!element) return 0;
  Group* figure = drawing->GetCurrFigure();
  if (!figure || !figure->AddElement(element)) {
    delete element;  // releases a text's string; the store keeps its bytes
    return 0;
  }
  AnnounceDraw(drawing, element);
  element->CreateAddUndo(drawing);
  return 1;
}

}  // namespace

int Drawing::AddLine(int reserved, COLORREF color, double x1, double y1, int lineType, double lineWidth, double x2,
                     double y2) {
  return AddToFigure(this, new LineElem(TypeLine, reserved, color, x1, y1, lineType, lineWidth, x2, y2));
}

int Drawing::AddArc(int reserved, COLORREF color, double cx, double cy, int lineType, double lineWidth, double start,
                    double end, double radius) {
  return AddToFigure(this, new ArcElem(TypeArc, reserved, color, cx, cy, lineType, lineWidth, start, end, radius));
}

int Drawing::AddCircle(int reserved, COLORREF color, double cx, double cy, int lineType, double lineWidth,
                       double radius) {
  return AddToFigure(this, new CircleElem(TypeCircle, reserved, color, cx, cy, lineType, lineWidth, radius));
}

int Drawing::AddPoint(int reserved, COLORREF color, double x, double y, int pointType, double pointSize) {
  return AddToFigure(this, new PointElem(TypePoint, reserved, color, x, y, pointType, pointSize));
}

int Drawing::AddText(int reserved, COLORREF color, double x, double y, int fontIndex, double textHgt, double textAngle,
                     double textOrient, unsigned int textJust, const char* text) {
  return AddToFigure(
      this, new TextElem(TypeText, reserved, color, x, y, fontIndex, textHgt, textAngle, textOrient, textJust, text));
}

// ---- Fonts ----

namespace {

// Fonts match on everything but their size and angles.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  // The face name comparison stops at LF_FACESIZE, so a name that fills its array without a
  // terminator is not read past its end.
  return std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0 && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
         a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily;
}

}  // namespace

FontTable* AsFontEntry(Element* e) { return e->GetType() == TypeFontTable ? static_cast<FontTable*>(e) : nullptr; }

int Drawing::GetFont(int index, LOGFONT* font) {
  if (!SetCurrTable("FONT")) return 0;
  // The group itself keeps the position of the walk, so the loop body must not start another walk
  // of the same table.
  for (Element* e = CurrTable->GetFirstElement(); e; e = CurrTable->GetNextElement()) {
    FontTable* entry = AsFontEntry(e);
    if (entry && entry->GetFontIndex() == index) return entry->GetFont(font);
  }
  return 0;
}

int Drawing::DoesFontExist(const LOGFONT* font, int* index) {
  if (!SetCurrTable("FONT")) return 0;
  for (Element* e = CurrTable->GetFirstElement(); e; e = CurrTable->GetNextElement()) {
    FontTable* entry = AsFontEntry(e);
    if (!entry) continue;
    LOGFONT known;
    entry->GetFont(&known);
    if (SameFont(known, *font)) {
      *index = entry->GetFontIndex();
      return 1;
    }
  }
  return 0;
}

// A negative index is no index: nothing is added for it.
int Drawing::AddFontTable(int* index, const LOGFONT* font) {
  // A 0 result has two meanings that *index tells apart. If the font is already stored under 2 and
  // the caller proposes 5, *index becomes 2 and nothing is added; if the store or the table fails,
  // it becomes -1.
  if (DoesFontExist(font, index)) return 0;
  if (*index < 0) return 0;
  FontTable* entry = SetCurrTable("FONT") ? new FontTable(TypeFontTable, *index, font) : nullptr;
  if (!entry || !CurrTable->AddElement(entry)) {
    *index = -1;
    return 0;
  }
  return 1;
}

// With 3 fonts counted the next index is 3; from 32767 on, the count is no longer a valid index
// and a gap has to be searched for.
int Drawing::NextFontIndex(int numFonts) { return numFonts < MaxFonts ? numFonts : LowestFreeFontIndex(); }

int Drawing::LowestFreeFontIndex() {
  // An entry's index is an int16_t, so 32768 slots cover every non-negative value, even 32767,
  // which lies past the last index the search below may return. With 0, 1 and 3 in use the result
  // is 2.
  std::vector<bool> used(static_cast<size_t>(INT16_MAX) + 1, false);
  if (SetCurrTable("FONT")) {
    for (Element* e = CurrTable->GetFirstElement(); e; e = CurrTable->GetNextElement()) {
      FontTable* entry = AsFontEntry(e);
      if (entry && entry->GetFontIndex() >= 0) used[static_cast<size_t>(entry->GetFontIndex())] = true;
    }
  }
  for (int i = 0; i < MaxFonts; ++i)
    if (!used[static_cast<size_t>(i)]) return i;
  return -1;
}

// ---- View window and figure drawing ----

void Drawing::GetWindow(double* xmin, double* ymin, double* xmax, double* ymax) const {
  *xmin = Window[0];
  *ymin = Window[1];
  *xmax = Window[2];
  *ymax = Window[3];
}

void Drawing::SetWindow(double xmin, double ymin, double xmax, double ymax) {
  Window[0] = xmin;
  Window[1] = ymin;
  Window[2] = xmax;
  Window[3] = ymax;
}

void Drawing::DrawFigure(const char* name) {
  // Figures being drawn, outermost first: an insert that refers back to one
  // of them (a damaged file) is skipped instead of recursing for ever.
  static std::vector<Group*> figuresBeingDrawn;
  Group* remembered = CurrFigure;
  if (!SetCurrFigure(name)) {
    // "SELECT" means the selection only when no figure has that name. Nothing has been changed yet
    // at this return, so there is nothing to restore.
    if (!(Selection && name && std::strcmp(name, "SELECT") == 0)) return;
    CurrFigure = Selection;
  }
  Group* figure = CurrFigure;
  // If A inserts B and B inserts A, the list holds A and B when A comes up again, and that call
  // draws nothing. This also keeps a group's single walk position from being reset by a nested
  // walk. Since each figure is taken off when done, two inserts of B side by side in A are both
  // drawn.
  if (std::find(figuresBeingDrawn.begin(), figuresBeingDrawn.end(), figure) == figuresBeingDrawn.end()) {
    figuresBeingDrawn.push_back(figure);
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) {
      auto* element = static_cast<DwgElement*>(e);
      if (element->GetType() == TypeInsert) {
        char nested[kNameLength + 1];
        static_cast<InsertElem*>(element)->GetName(nested);
        DrawFigure(nested);
      } else {
        element->Draw(this);
      }
    }
    figuresBeingDrawn.pop_back();
  }
  // Reached on the skipped path too, so a nested call hands the outer one its current figure back.
  CurrFigure = remembered;
}
