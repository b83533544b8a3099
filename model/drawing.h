// The drawing model: points, the element class tree, the node and group
// lists, and the drawing document.
//
// Field widths are those that drawing files and the clipboard store. Every
// element, node and group is carved from the memory manager's store; their
// release gives nothing back (the whole store is dropped with the drawing).
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "geometry/cad_math.h"
#include "geometry/curves.h"
#include "model/stringcl.h"
#include "model/value.h"
#include "platform/types.h"
#include "resources/resources.h"

class Drawing;
class EditElem;
struct DrawnParts;
class MemReader;
class MemWriter;

// Type codes of elements and file records.
enum ElementType : int16_t {
  TypeLine = 1,
  TypeArc = 2,
  TypeInsert = 3,
  TypeFigureHeader = 4,
  TypeTableHeader = 5,
  TypeCircle = 6,
  TypePoint = 7,
  TypeText = 8,
  TypeLineTable = 9,
  TypeFontTable = 13,
};

class Element {
 public:
  static constexpr char DeleteFlag = 1;
  static constexpr char SelectFlag = 2;

  explicit Element(int type) : Type(static_cast<int16_t>(type)), Flags(0) {}
  virtual ~Element() = default;

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void*) noexcept {}

  int GetType() const { return Type; }
  void SetSelect() { Flags |= SelectFlag; }
  void ClearSelect() { Flags &= ~SelectFlag; }
  int GetSelect() const { return Flags & SelectFlag; }
  void SetDelete() { Flags |= DeleteFlag; }
  void ClearDelete() { Flags &= ~DeleteFlag; }
  int GetDelete() const { return Flags & DeleteFlag; }

  virtual int Write() { return 1; }
  virtual int Read() { return 1; }

 protected:
  friend class DwgElement;
  int16_t Type;
  char Flags;
};

// Base of the drawable elements. The virtual operations below are in slot
// order; the base versions do nothing and return the base results.
class DwgElement : public Element {
 public:
  // Undo field codes: the field an undo record holds the old value of.
  // These three are every drawable element's; each class numbers the rest
  // of its fields from 3.
  static constexpr int FieldFlags = 0;  // delete and select together
  static constexpr int FieldX = 1;      // the position
  static constexpr int FieldY = 2;
  static constexpr int FieldLayer = 32;  // Reserved: the element's layer

  DwgElement(int type, int reserved, COLORREF color, double x, double y)
      : Element(type), Reserved(static_cast<int16_t>(reserved)), Color(color), Position(x, y) {}

  int Write() override;                                             // 0
  int Read() override;                                              // 1
  virtual int ToMem(MemWriter* cursor);                             // 2
  virtual int FromMem(MemReader* cursor, double dx, double dy);     // 3
  virtual void Draw(Drawing*) {}                                    // 4
  virtual void Erase(Drawing*) {}                                   // 5
  virtual void Rotate(Drawing*, double, double, double) {}          // 6
  virtual void Scale(Drawing*, double, double, double) {}           // 7
  virtual void Move(Drawing*, double, double) {}                    // 8
  virtual int ChangeLineColor(Drawing*, COLORREF) { return 0; }     // 9
  virtual int ChangePointColor(Drawing*, COLORREF) { return 0; }    // 10
  virtual int ChangeTextColor(Drawing*, COLORREF) { return 0; }     // 11
  virtual int ChangeLineType(Drawing*, int) { return 0; }           // 12
  virtual int ChangePointType(Drawing*, int) { return 0; }          // 13
  virtual int ChangeFontIndex(Drawing*, int) { return 0; }          // 14
  virtual int ChangeLineWidth(Drawing*, double) { return 0; }       // 15
  virtual int ChangePointSize(Drawing*, double) { return 0; }       // 16
  virtual int ChangeTextHgt(Drawing*, double) { return 0; }         // 17
  virtual int ChangeTextAngle(Drawing*, double) { return 0; }       // 18
  virtual int ChangeTextOrient(Drawing*, double) { return 0; }      // 19
  virtual int ChangeTextJust(Drawing*, unsigned int) { return 0; }  // 20
  virtual int List();                                               // 21
  virtual int Select(Drawing*, Location*, Location*) { return 0; }  // 22
  virtual int SetParm(EditElem*) { return 0; }                      // 23
  virtual int32_t Size() { return 25; }                             // 24
  virtual int Snap(int, double*, double*) { return 0; }             // 25

  EditElem* Delete();
  void CreateAddUndo(Drawing* drawing);
  // Moves the element to another layer as the change operations change a
  // field: 0 when it is on that layer already.
  int ChangeLayer(Drawing* drawing, int layer);

  int GetReserved() const { return Reserved; }
  // The layer of an element not yet in a figure (no undo record).
  void SetReserved(int layer) { Reserved = static_cast<int16_t>(layer); }
  COLORREF GetColor() const { return Color; }
  const Location& GetPosition() const { return Position; }

 protected:
  int16_t Reserved;
  COLORREF Color;
  Location Position;
};

class LineElem : public DwgElement {
 public:
  static constexpr int FieldEndX = 3;
  static constexpr int FieldEndY = 4;
  static constexpr int FieldColor = 5;
  static constexpr int FieldLineType = 6;
  static constexpr int FieldLineWidth = 7;

  LineElem(int type = TypeLine, int reserved = 0, COLORREF color = 0, double x1 = 0.0, double y1 = 0.0,
           int lineType = 0, double lineWidth = 0.0, double x2 = 0.0, double y2 = 0.0);

  int Write() override;
  int Read() override;
  int ToMem(MemWriter* cursor) override;
  int FromMem(MemReader* cursor, double dx, double dy) override;
  void Draw(Drawing*) override;
  void Erase(Drawing*) override;
  void Rotate(Drawing*, double x, double y, double angle) override;
  void Scale(Drawing*, double x, double y, double f) override;
  void Move(Drawing*, double dx, double dy) override;
  int ChangeLineColor(Drawing*, COLORREF) override;
  int ChangeLineType(Drawing*, int) override;
  int ChangeLineWidth(Drawing*, double) override;
  int Select(Drawing*, Location* c1, Location* c2) override;
  int SetParm(EditElem*) override;
  int32_t Size() override { return 51; }
  int Snap(int mode, double* x, double* y) override;

  int GetLineType() const { return LineType; }
  double GetLineWidth() const { return LineWidth; }
  const Location& GetEndPoint() const { return EndPoint; }

 private:
  int16_t LineType;
  double LineWidth;
  Location EndPoint;
};

class ArcElem : public DwgElement {
 public:
  static constexpr int FieldStartAngle = 3;
  static constexpr int FieldEndAngle = 4;
  static constexpr int FieldRadius = 5;
  static constexpr int FieldColor = 6;
  static constexpr int FieldLineType = 7;
  static constexpr int FieldLineWidth = 8;

  ArcElem(int type = TypeArc, int reserved = 0, COLORREF color = 0, double cx = 0.0, double cy = 0.0, int lineType = 0,
          double lineWidth = 0.0, double start = 0.0, double end = 0.0, double radius = 0.0);

  int Write() override;
  int Read() override;
  int ToMem(MemWriter* cursor) override;
  int FromMem(MemReader* cursor, double dx, double dy) override;
  void Draw(Drawing*) override;
  void Erase(Drawing*) override;
  void Rotate(Drawing*, double x, double y, double angle) override;
  void Scale(Drawing*, double x, double y, double f) override;
  void Move(Drawing*, double dx, double dy) override;
  int ChangeLineColor(Drawing*, COLORREF) override;
  int ChangeLineType(Drawing*, int) override;
  int ChangeLineWidth(Drawing*, double) override;
  int Select(Drawing*, Location* c1, Location* c2) override;
  int SetParm(EditElem*) override;
  int32_t Size() override { return 59; }
  int Snap(int mode, double* x, double* y) override;

  int GetLineType() const { return LineType; }
  double GetLineWidth() const { return LineWidth; }
  double GetStartAngle() const { return StartAngle; }
  double GetEndAngle() const { return EndAngle; }
  double GetRadius() const { return Radius; }

 private:
  int16_t LineType;
  double LineWidth;
  double StartAngle;
  double EndAngle;
  double Radius;
};

class CircleElem : public DwgElement {
 public:
  static constexpr int FieldRadius = 3;
  static constexpr int FieldColor = 4;
  static constexpr int FieldLineType = 5;
  static constexpr int FieldLineWidth = 6;

  CircleElem(int type = TypeCircle, int reserved = 0, COLORREF color = 0, double cx = 0.0, double cy = 0.0,
             int lineType = 0, double lineWidth = 0.0, double radius = 0.0);

  int Write() override;
  int Read() override;
  int ToMem(MemWriter* cursor) override;
  int FromMem(MemReader* cursor, double dx, double dy) override;
  void Draw(Drawing*) override;
  void Erase(Drawing*) override;
  void Rotate(Drawing*, double x, double y, double angle) override;
  void Scale(Drawing*, double x, double y, double f) override;
  void Move(Drawing*, double dx, double dy) override;
  int ChangeLineColor(Drawing*, COLORREF) override;
  int ChangeLineType(Drawing*, int) override;
  int ChangeLineWidth(Drawing*, double) override;
  int Select(Drawing*, Location* c1, Location* c2) override;
  int SetParm(EditElem*) override;
  int32_t Size() override { return 43; }
  int Snap(int mode, double* x, double* y) override;

  int GetLineType() const { return LineType; }
  double GetLineWidth() const { return LineWidth; }
  double GetRadius() const { return Radius; }

 private:
  int16_t LineType;
  double LineWidth;
  double Radius;
};

class TextElem : public DwgElement {
 public:
  static constexpr int FieldTextHgt = 3;
  static constexpr int FieldTextAngle = 4;
  static constexpr int FieldColor = 5;
  static constexpr int FieldFontIndex = 6;
  static constexpr int FieldTextOrient = 7;
  static constexpr int FieldTextJust = 8;

  TextElem(int type = TypeText, int reserved = 0, COLORREF color = 0, double x = 0.0, double y = 0.0,
           int fontIndex = -1, double textHgt = 0.0, double textAngle = 0.0, double textOrient = 0.0,
           unsigned int textJust = 0, const char* text = nullptr);
  ~TextElem() override;

  int Write() override;
  int Read() override;
  int ToMem(MemWriter* cursor) override;
  int FromMem(MemReader* cursor, double dx, double dy) override;
  void Draw(Drawing*) override;
  void Erase(Drawing*) override;
  void Rotate(Drawing*, double x, double y, double angle) override;
  void Scale(Drawing*, double x, double y, double f) override;
  void Move(Drawing*, double dx, double dy) override;
  int ChangeTextColor(Drawing*, COLORREF) override;
  int ChangeFontIndex(Drawing*, int) override;
  int ChangeTextHgt(Drawing*, double) override;
  int ChangeTextAngle(Drawing*, double) override;
  int ChangeTextOrient(Drawing*, double) override;
  int ChangeTextJust(Drawing*, unsigned int) override;
  int Select(Drawing*, Location* c1, Location* c2) override;
  int SetParm(EditElem*) override;
  int32_t Size() override;
  int Snap(int mode, double* x, double* y) override;

  // The four corners of the text's box in world units, laid out with the
  // font selected into dc; 0 when the element has no text.
  int Extents(HDC dc, Location* p1, Location* p2, Location* p3, Location* p4);

  int GetFontIndex() const { return FontIndex; }
  void SetFontIndex(int index) { FontIndex = static_cast<int16_t>(index); }
  unsigned int GetTextJust() const { return TextJust; }
  double GetTextHgt() const { return TextHgt; }
  double GetTextAngle() const { return TextAngle; }
  double GetTextOrient() const { return TextOrient; }
  String* GetText() const { return Text; }

 private:
  int16_t FontIndex;
  uint16_t TextJust;
  double TextHgt;
  double TextAngle;
  double TextOrient;
  String* Text;
};

class PointElem : public DwgElement {
 public:
  // Scaling and changing the size record it under different codes.
  static constexpr int FieldScaledSize = 3;
  static constexpr int FieldColor = 4;
  static constexpr int FieldPointType = 5;
  static constexpr int FieldPointSize = 6;

  PointElem(int type = TypePoint, int reserved = 0, COLORREF color = 0, double x = 0.0, double y = 0.0,
            int pointType = 0, double pointSize = 0.0);

  int Write() override;
  int Read() override;
  int ToMem(MemWriter* cursor) override;
  int FromMem(MemReader* cursor, double dx, double dy) override;
  void Draw(Drawing*) override;
  void Erase(Drawing*) override;
  void Rotate(Drawing*, double x, double y, double angle) override;
  void Scale(Drawing*, double x, double y, double f) override;
  void Move(Drawing*, double dx, double dy) override;
  int ChangePointColor(Drawing*, COLORREF) override;
  int ChangePointType(Drawing*, int) override;
  int ChangePointSize(Drawing*, double) override;
  int Select(Drawing*, Location* c1, Location* c2) override;
  int SetParm(EditElem*) override;
  int32_t Size() override { return 35; }
  int Snap(int mode, double* x, double* y) override;

  int GetPointType() const { return PointType; }
  double GetPointSize() const { return PointSize; }

 private:
  int16_t PointType;
  double PointSize;
};

// A reference to another figure by name. No command creates one.
class InsertElem : public DwgElement {
 public:
  InsertElem(int type = TypeInsert, int reserved = 0, COLORREF color = 0, double x = 0.0, double y = 0.0,
             const char* name = "", double d1 = 0.0, double d2 = 0.0);
  void GetName(char* buffer) const;  // buffer of 7 chars

 private:
  char FigureName[7];
  double Unused1;
  double Unused2;
};

// An entry of a "LINE" table, or of the "LAYER" table, where the index is
// the layer's number and the system value its flags.
class LineTable : public Element {
 public:
  static constexpr int FieldSystemValue = 1;  // undo code; 0 is the flags

  LineTable(int type = TypeLineTable, const char* name = "LINE", int lineTypeIndex = 0, int systemValue = 0);
  int Write() override;
  int Read() override;
  int GetLineTypeIndex() const { return LineTypeIndex; }
  int GetSystemValue() const { return SystemValue; }
  // The name, terminated; one read from a file may fill all 21 chars until
  // the drawing mends it.
  const char* GetName() const { return Name; }
  void SetName(const char* name);
  void SetLineTypeIndex(int index) { LineTypeIndex = static_cast<int16_t>(index); }
  void SetSystemValue(int value) { SystemValue = static_cast<int16_t>(value); }
  // Puts back the flags or the system value from an undo record.
  void SetParm(EditElem* record);

 private:
  char Name[21];
  int16_t LineTypeIndex;
  int16_t SystemValue;
};

class FontTable : public Element {
 public:
  FontTable(int type = TypeFontTable, int fontIndex = 0, const LOGFONT* font = nullptr);
  int Write() override;
  int Read() override;
  int ToMem(MemWriter* cursor);
  int GetFont(LOGFONT* destination) const;
  int GetFontIndex() const { return FontIndex; }

 private:
  int16_t FontIndex;
  LOGFONT Font;
};

// The entry as a font entry; null for an entry of another kind (a file can
// put a line-type entry into "FONT"), which no walk of fonts may take.
FontTable* AsFontEntry(Element* entry);

// The entry as a line-type entry; null for an entry of another kind.
LineTable* AsLineTypeEntry(Element* entry);

// Layers. An element's layer is its Reserved field, the layer's number. The
// layer "0" (number 0) has no entry and is shown, unlocked and plotted; the
// others are the line-type entries of the table "LAYER": the name (1 to 20
// characters, unique ignoring case), the number (1 to 32767) as the index
// and the flags below as the system value (other bits are kept as read).
enum LayerFlags : int { LayerFlagHidden = 1, LayerFlagLocked = 2, LayerFlagNoPlot = 4 };
constexpr int MaxLayerNumber = 32767;
constexpr int MaxLayerName = 20;
// The layers elements are on, as a read notes them element by element.
struct LayerUse {
  std::bitset<MaxLayerNumber + 1> numbers;
  bool negative = false;  // some element is on a number below 0
  // number is an element's Reserved field: below 32768.
  void Note(int16_t number) {
    if (number < 0) {
      negative = true;
    } else {
      numbers[static_cast<size_t>(number)] = true;
    }
  }
};
// Why a name cannot be a layer's (empty, too long, control characters), or
// null when it can; taken by another layer is the drawing's to tell.
const char* LayerNameFault(const char* name);
// Whether two names are the same layer's: equal ignoring Windows-1252 case.
bool SameLayerName(const char* a, const char* b);
// The name in lower case, equal for every name that is the same layer's.
std::string FoldedLayerName(const char* name);

// An undo record: the old value of one field of one element.
class EditElem : public Element {
 public:
  EditElem(int parameterCode, Element* element) : Element(parameterCode), ElementChanged(element) {}
  Element* GetElementChanged() const { return ElementChanged; }
  Value OldValue;

 private:
  Element* ElementChanged;
};

class Node {
 public:
  Node(Node* prev, Element* element, Node* next) : PrevNode(prev), CurrElem(element), NextNode(next) {}
  ~Node();

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void*) noexcept {}

  void Reset() {
    PrevNode = nullptr;
    CurrElem = nullptr;
    NextNode = nullptr;
  }
  void SetPrevNode(Node* n) { PrevNode = n; }
  void SetCurrElem(Element* e) { CurrElem = e; }
  void SetNextNode(Node* n) { NextNode = n; }
  Node* GetPrevNode() const { return PrevNode; }
  Element* GetCurrElem() const { return CurrElem; }
  Node* GetNextNode() const { return NextNode; }

 private:
  Node* PrevNode;
  Element* CurrElem;
  Node* NextNode;
};

class Group {
 public:
  explicit Group(const char* name);
  ~Group();

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void*) noexcept {}

  void Reset();
  int32_t NumElements() const;
  bool IsEmpty() const { return FirstNode == nullptr; }
  Node* GetCurrNode() const { return CurrNode; }
  Node* GetFirstNode() const { return FirstNode; }
  int AddElement(Element* element);
  // Moves the other group's elements, in their order, after this group's
  // own; the other is left empty. Takes nothing from the store.
  void TakeElements(Group* other);
  Element* GetFirstElement();
  Element* GetNextElement();
  Group* GetPrevGroup() const { return PrevGroup; }
  Group* GetNextGroup() const { return NextGroup; }
  void SetPrevGroup(Group* g) { PrevGroup = g; }
  void SetNextGroup(Group* g) { NextGroup = g; }
  int IsName(const char* name) const;
  void GetName(char* buffer) const;  // buffer of 7 chars

 private:
  Node* LastNode;
  Node* CurrNode;
  Node* FirstNode;
  Group* PrevGroup;
  Group* NextGroup;
  char Name[7];
};

// The document. A new drawing (NewDrawing) has the table "FONT" and the
// figure "MAIN", both current; a drawing read from a file starts from the
// bare constructor. Discarding a drawing destroys its groups and elements;
// the memory manager's store is reset afterwards by whoever replaces it.
// A number no drawing made before has had.
uint64_t NextDrawingSerial();

class Drawing {
 public:
  Drawing();
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // Group chains.
  int AddFigure(const char* name);
  int AddTable(const char* name);
  int AddEdit(const char* name);
  int SetCurrFigure(const char* name);
  int SetCurrTable(const char* name);
  int DelEdit();
  Group* GetCurrEdit() const { return CurrEdit; }
  Group* GetCurrFigure() const { return CurrFigure; }
  Group* GetCurrTable() const { return CurrTable; }
  Group* GetFirstFigure() const { return FirstFigure; }
  Group* GetFirstTable() const { return FirstTable; }
  Group* GetSelection() const { return Selection; }

  // Elements made by the draw commands.
  int AddLine(int reserved, COLORREF color, double x1, double y1, int lineType, double lineWidth, double x2, double y2);
  int AddArc(int reserved, COLORREF color, double cx, double cy, int lineType, double lineWidth, double start,
             double end, double radius);
  int AddCircle(int reserved, COLORREF color, double cx, double cy, int lineType, double lineWidth, double radius);
  int AddPoint(int reserved, COLORREF color, double x, double y, int pointType, double pointSize);
  int AddText(int reserved, COLORREF color, double x, double y, int fontIndex, double textHgt, double textAngle,
              double textOrient, unsigned int textJust, const char* text);
  // The attributes AddParts gives the elements it makes (texts' orientation
  // follows their angle).
  struct PartAttributes {
    COLORREF lineColor;
    int lineType;
    double lineWidth;
    COLORREF textColor = 0;  // of texts only: parts without texts need none
    int fontIndex = 0;
    double textHgt = 0.0;
  };
  // The lines, arcs, circles and texts of parts, drawn, as one undo step
  // (model/drawing_groups_add.cpp): all of them, or none when the store has
  // no room for them (it says so), a text is too long or there are none;
  // 1 when made.
  int AddParts(const DrawnParts& parts, const PartAttributes& attributes);

  // Fonts. The fonts chosen get the indices 0 to MaxFonts - 1.
  static constexpr int MaxFonts = 32767;
  int AddFontTable(int* index, const LOGFONT* font);
  // The lowest index no font entry has; -1 when all MaxFonts are in use.
  int LowestFreeFontIndex();
  // The index for the next font added when numFonts are counted: the next
  // number, or past the last one the lowest free one (-1 when none is).
  int NextFontIndex(int numFonts);
  int GetFont(int index, LOGFONT* font);
  int DoesFontExist(const LOGFONT* font, int* index);

  // The view window saved with the file.
  void GetWindow(double* xmin, double* ymin, double* xmax, double* ymax) const;
  void SetWindow(double xmin, double ymin, double xmax, double ymax);

  void DrawFigure(const char* name);

  // Selection, editing, snapping and undo.
  int SelectElement(Location* c1, Location* c2);
  // The element alone becomes the selection (model/select_one.cpp).
  int SelectOne(DwgElement* element);
  void ClearSelection();
  int SelectionAvail() const;
  int32_t SelectionSize();
  void EraseSelection();
  void DeleteSelection();
  void RotateSelection(double x, double y, double angle);
  void ScaleSelection(double x, double y, double factor);
  void MoveSelection(double dx, double dy);
  void ChangeColor(int property, COLORREF color);
  void ChangeType(int property, int value);
  void ChangeSize(int property, double value);
  void ChangeTextAngle(double angle);
  void ChangeTextOrient(double angle);
  void ChangeTextJust(unsigned int just);
  void List();
  int ElemSnap(int mode, double* x, double* y);
  int Undo();
  // The undo steps after the step after (after none when null) up to and
  // including through become one, so that a command that made several is
  // taken back and put back whole; returns that step (after when there
  // were none). Takes nothing from the store.
  Group* JoinSteps(Group* after, Group* through);
  uint64_t GetSerial() const { return Serial; }
  int UndoAvail() const;
  // Whether the store has room for one undo step of records records, after
  // the elements of the sizes added (each with its node and one record of
  // its own) when the step adds any; when it has not, says so once ("Memory
  // table overflow") and returns 0. An edit that calls it first is either
  // recorded whole or not made at all.
  int RoomForUndo(int32_t records, const std::vector<unsigned int>& added = {});
  // Steps undone can be redone, newest first, until the drawing is next
  // changed (an edit that changes nothing keeps them).
  int Redo();
  int RedoAvail() const;
  void ClearRedo();

  // The clipboard's transfer block (size bytes at block): the fonts and the
  // selection relative to the reference point (x, y), and back into the
  // current figure with the reference point at (x, y). FromMem reads only
  // within the block, whatever it holds.
  int SelectionToMem(unsigned char* block, size_t size, double x, double y);
  int FromMem(const unsigned char* block, size_t size, double x, double y);

  // Drawing files.
  int Write();
  int Read();
  int WriteHdr();
  int ReadHdr();
  int WriteCurrFigure();
  int WriteCurrTable();

  int GetPickAperture() const { return PickAperture; }

  // ---- Layers ----
  // The flags of a layer: 0 for "0" and for a number no layer has.
  int LayerFlags(int number) {
    if (number == 0 || !LayerTableKnown) return 0;
    if (LayersStale) RebuildLayers();
    return number > 0 && number <= MaxLayerNumber ? LayerBits[static_cast<size_t>(number)] : 0;
  }
  // Whether an element on the layer is drawn on the screen, or on paper.
  bool LayerDrawn(int number, bool onPaper) {
    const int flags = LayerFlags(number);
    return !(flags & LayerFlagHidden) && !(onPaper && (flags & LayerFlagNoPlot));
  }
  bool LayerPickable(int number) { return !(LayerFlags(number) & (LayerFlagHidden | LayerFlagLocked)); }
  // Whether the drawing has a layer besides "0".
  bool HasLayers();
  // The layers' entries in table order ("0" is not among them).
  std::vector<LineTable*> LayerEntries();
  LineTable* FindLayer(int number);
  // The number of the layer of that name ignoring case; -1 when none.
  int FindLayerNamed(const char* name);
  // The name shown for a layer: "0", its entry's, or "#n" for a number that
  // no layer has; buffer of MaxLayerName + 1 chars.
  void LayerName(int number, char* buffer);
  // The layer new elements go on: the current layer when the drawing has
  // it, else "0".
  int LayerForNew();
  // Elements not deleted on the layer, in every figure.
  int32_t CountOnLayer(int number);
  // Each of these is one undo step. AddLayer returns the new layer's number,
  // 0 when none was added (a bad or taken name, all numbers in use, or no
  // room); the others 0 when they changed nothing.
  int AddLayer(const char* name);
  // Layers made as a file is read in, without an undo step, each name with
  // its flags: (*numbers)[i] the i-th's number, 0 for one not made (a bad
  // or taken name, all numbers in use). False when the store ran out.
  bool DefineLayers(const std::vector<std::pair<std::string, int>>& layers, std::vector<int>* numbers);
  int SetLayerFlags(int number, int flags);
  int RenameLayer(int number, const char* name);
  // The layer's elements go to "0".
  int DeleteLayer(int number);
  // Moves the selection to the layer; a selection moved onto a hidden or
  // locked layer is cleared.
  int ChangeLayer(int number);
  // Selects the elements of the current figure on the layer that can be
  // picked; 0 when there are none.
  int SelectLayer(int number);
  // After a read of a file with a "LAYER" table, given the layers its
  // elements are on: makes the table consistent (unique positive numbers,
  // unique good names, an entry for every layer an element is on); the
  // number of faults mended.
  int RepairLayers(const LayerUse& use);
  // The layers the elements of every figure are on.
  LayerUse LayersUsed();
  // The layer table changed: what was worked out from it is stale and the
  // window is drawn again.
  void LayersChanged();

 private:
  void RebuildLayers();
  Group* LayerGroup();
  Group* MakeLayerGroup();
  int AddMissingLayers(const LayerUse& use);
  // Selects the elements given (those already selected stay on the screen).
  int SelectElements(const std::vector<DwgElement*>& touched);

  std::vector<uint8_t> LayerBits;         // by number, while LayersStale is false
  std::vector<LineTable*> LayerByNumber;  // likewise
  bool LayersStale = true;
  bool LayerTableKnown = false;  // a "LAYER" table exists (or may)

  Group* LastFigure;
  Group* CurrFigure;
  Group* FirstFigure;
  Group* LastTable;
  Group* CurrTable;
  Group* FirstTable;
  Group* Selection;
  Group* LastEdit;
  Group* CurrEdit;
  Group* FirstEdit;
  Group* LastRedo;
  Group* CurrRedo;
  Group* FirstRedo;
  double Window[4];
  double HeaderSpare[4];
  int16_t PickAperture;
  // Tells this drawing from one made later at the same address.
  uint64_t Serial = NextDrawingSerial();
};

// A new empty drawing with its "FONT" table and "MAIN" figure; nullptr when
// the store has no room for them (the memory manager has told the user).
Drawing* NewDrawing();

// ---- Edits that add or change many elements as one undo step ----
// (model/drawing_copies.cpp). Each is all or nothing: when the store cannot
// hold the new elements with their records, it says so once ("Memory table
// overflow") and changes nothing (0). New elements are not selected.

// An element to add, with every field its constructor takes; the fields
// of other kinds are ignored.
struct ElementFields {
  int type = TypeLine;  // TypeLine, TypeArc, TypeCircle, TypePoint or TypeText
  int reserved = 0;
  COLORREF color = 0;
  double x = 0.0, y = 0.0;                   // a line's start, a centre, a point, a text's place
  int style = 0;                             // line type, point type or font index
  double width = 0.0;                        // line width, point size or text height
  double x2 = 0.0, y2 = 0.0;                 // a line's end
  double start = 0.0, end = 0.0;             // an arc's angles (radians)
  double radius = 0.0;                       // an arc's or a circle's
  double textAngle = 0.0, textOrient = 0.0;  // radians
  unsigned int textJust = 0;
  std::string text;
};

// The element's own fields; false for a kind they do not describe.
bool FieldsOf(DwgElement* element, ElementFields* fields);

// Adds the elements to the current figure, drawn, as one undo step; with
// deleteSelection the selected elements are deleted in the same step (and
// the selection cleared).
int AddElements(Drawing* drawing, const std::vector<ElementFields>& fieldList, bool deleteSelection = false);

// Where one copy goes: mirrored first in the line through (mx1, my1) and
// (mx2, my2) when mirrored; then turned by angle (radians, counter-clockwise)
// about (cx, cy); then moved by (dx, dy). A plain displacement adds exactly,
// as moving does; a mirror line along an axis mirrors exactly.
struct CopyPlacement {
  double dx = 0.0, dy = 0.0;
  double cx = 0.0, cy = 0.0, angle = 0.0;
  bool mirrored = false;
  double mx1 = 0.0, my1 = 0.0, mx2 = 0.0, my2 = 0.0;
};

// The fields placed: points and angles mapped, an arc's ends swapped by a
// mirror (it still runs counter-clockwise); a mirrored text keeps reading
// forward along its mirrored angle.
ElementFields PlaceFields(const ElementFields& fields, const CopyPlacement& placement);

// A copy of the selection at each placement, the originals' attributes and
// fonts kept; with deleteSource the originals go in the same step.
int CopySelection(Drawing* drawing, const std::vector<CopyPlacement>& placements, bool deleteSource = false);

// A new value for one field of an element (its Field codes; double fields
// only, angles in [0, 2π)).
struct FieldChange {
  DwgElement* element;
  int field;
  double value;
};
// The changes as one undo step, each element erased before its first
// change and drawn after its last.
int ChangeFields(Drawing* drawing, const std::vector<FieldChange>& changes);
// ---- Reshaping lines, arcs and circles (model/drawing_reshape.cpp) ----

// The element as a curve; false for an element that is no line, arc or
// circle, or one deleted.
bool CurveOf(const DwgElement* element, Curve* curve);
// The line, arc or circle of the current figure nearest (x, y) within
// reach (world units); null when there is none.
DwgElement* NearestCurve(Drawing* drawing, double x, double y, double reach);

// One change of a reshaping edit: the element takes a shape of its own kind
// (a line's ends; an arc's centre, radius and angles; a circle's centre and
// radius), or is deleted, or a new line, arc or circle of the shape is
// added with the element's colour, line type and width.
struct CurveChange {
  enum Kind { Reshape, Remove, Add };
  Kind kind;
  DwgElement* element;
  Curve shape;
};
// Makes the changes as one undo step, each element erased before and drawn
// after; all or none: when the store cannot hold the step, says so and
// changes nothing (0). added (when given) gets the new elements in order.
// A deleted element leaves the selection, which is cleared then.
int ReshapeCurves(Drawing* drawing, const std::vector<CurveChange>& changes, std::vector<DwgElement*>* added = nullptr);
