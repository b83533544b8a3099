// Writing a drawing as DXF (AutoCAD 2000) through dxflib's writer: the
// elements go into a buffer, and the buffer into the file, so that a failed
// export leaves an old file whole.
#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/dxf_content.h"
#include "exchange/dxf_text.h"
#include "geometry/cad_math.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/fileio.h"

namespace dxf_exchange {
namespace {

// dxflib's writer, sending its group pairs into a buffer, with reals in the
// shortest form that reads back as the same double.
class BufferWriter : public DL_WriterA {
 public:
  // The base class opens a file by name, so it gets the null device, while the overrides below
  // divert the group pairs into text.
  BufferWriter() : DL_WriterA("/dev/null", DL_Codes::AC1015) {}
  // Holds the whole file as it grows. DxfWrite also notes its size before the objects section and
  // rewrites what follows.
  std::string text;

  // Without a precision, to_chars gives the shortest exact form, so 0.1 goes out as "0.1" and not
  // with seventeen digits. Infinity and NaN have no form in DXF and become 0. The longest double
  // takes 24 characters, which the buffer holds.
  void dxfReal(int gc, double value) const override {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::isfinite(value) ? value : 0.0);
    // to_chars writes no terminating zero, so the length comes from end.
    Pair(gc, std::string_view(buffer, ec == std::errc() ? end - buffer : 0));
  }
  void dxfInt(int gc, int value) const override { Pair(gc, std::to_string(value)); }
  void dxfHex(int gc, int value) const override {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned int>(value));
    Pair(gc, buffer);
  }
  void dxfString(int gc, const char* value) const override { Pair(gc, value); }
  void dxfString(int gc, const std::string& value) const override { Pair(gc, value); }

 private:
  // A pair is two lines, the code right-aligned in three columns and then the value: code 8 with
  // "0" gives "  8", "0". WithOwners depends on this form when it takes the text apart again.
  // Codes of up to six digits fit the buffer with their line end.
  void Pair(int gc, std::string_view value) const {
    char code[8];
    std::snprintf(code, sizeof code, "%3d\n", gc);
    mutableText() += code;
    mutableText() += value;
    mutableText() += '\n';
  }
  // The base class declares its output functions const, so the overrides must be const too and yet
  // append. The cast is valid as long as the writer object itself is not const, as in DxfWrite.
  std::string& mutableText() const { return const_cast<std::string&>(text); }
};

// The lineweights DXF allows, in hundredths of a millimetre.
constexpr int LineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                               53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// The width is in drawing units and plotScale is drawing units to the inch, so their quotient is
// plot inches. A width of 1 at scale 100 is 0.01 inch, or 25.4 hundredths of a millimetre, and
// gives 25.
int NearestLineWeight(double width, double plotScale) {
  const double hundredths = width / plotScale * MmPerInch * 100.0;
  int best = 0;
  // The strict comparison keeps the thinner weight on a tie: 130 lies as far from 120 as from 140
  // and gives 120. Anything beyond 211 gives 211.
  for (int w : LineWeights)
    if (std::fabs(w - hundredths) < std::fabs(best - hundredths)) best = w;
  return best;
}

// The names of the model's line types, by number.
constexpr const char* LineTypeNames[] = {"CONTINUOUS", "DASHED", "DOT", "DASHDOT", "DIVIDE"};

// Black goes out as colour 7 alone, which other programs show black on a
// light background and white on a dark one.
DL_Attributes Attributes(const std::string& layer, COLORREF color, int lineType, double width, const DxfSettings& s) {
  // A line type number outside 0 to 4 goes out as continuous instead of indexing past the names.
  const char* type = lineType >= 0 && lineType <= 4 ? LineTypeNames[lineType] : LineTypeNames[0];
  // The colour goes out twice, as the nearest index and as the exact 24-bit value, where -1 tells
  // dxflib to write no 24-bit value.
  DL_Attributes a(layer, NearestAci(color), color == Black ? -1 : static_cast<int>(ToRgb24(color)),
                  width > 0 ? NearestLineWeight(width, s.plotScale) : 0, type);
  a.setLinetypeScale(1.0);
  return a;
}

// Table names may not hold these.
std::string TableName(std::string name) {
  // The cast matters where char is signed: accented letters would otherwise be negative, compare
  // below 0x20 and turn into underscores.
  for (char& ch : name)
    if (std::strchr("<>/\\\":;?*|=,`", ch) || static_cast<unsigned char>(ch) < 0x20) ch = '_';
  return name;
}

// Faces and StyleOf both name styles through here, which is what makes a text's style match its
// entry in the style table.
std::string StyleName(const char* face) { return TableName(face[0] ? face : DefaultFace); }

// A layer as the file's table gives it.
struct LayerOut {
  std::string name;
  int flags = 0;
};

// The drawing's layers by number, "0" first, with names fit for the file:
// a name that shares its form there with one before it ("A/B" and "A_B")
// takes "~2", "~3"...
class LayersOut {
 public:
  // Names are compared in their folded form, as FoldedLayerName gives it. With "A/B" and then
  // "A_B", the first goes out as "A_B", the second finds that taken and becomes "A_B~2". "0" is
  // taken from the start, so a table entry of that name would become "0~2".
  explicit LayersOut(Drawing* dwg) {
    std::unordered_set<std::string> taken{"0"};
    layers.push_back({"0", 0});
    number.emplace(0, 0);
    for (LineTable* entry : dwg->LayerEntries()) {
      const std::string name = TableName(entry->GetName());
      std::string candidate = name;
      for (int n = 2; taken.count(FoldedLayerName(candidate.c_str())); ++n) candidate = name + "~" + std::to_string(n);
      taken.insert(FoldedLayerName(candidate.c_str()));
      // The size before the push_back below is the index the new layer will have, so the two lines
      // must stay in this order. emplace leaves a number it already knows alone, which keeps
      // number 0 on layer "0".
      number.emplace(entry->GetLineTypeIndex(), layers.size());
      layers.push_back({candidate, dwg->LayerFlags(entry->GetLineTypeIndex())});
    }
  }
  const std::vector<LayerOut>& All() const { return layers; }
  // An element on a number no layer has goes out on "0".
  const std::string& NameOf(int layer) const {
    const auto it = number.find(layer);
    return layers[it == number.end() ? 0 : it->second].name;
  }

 private:
  std::vector<LayerOut> layers;
  std::unordered_map<int, size_t> number;  // index into layers of each layer number
};

// Hidden goes out as off, locked as locked, not plotted as plot 0, the
// pairs in the order dxflib writes layer "0".
void WriteLayer(BufferWriter& dw, const LayerOut& layer) {
  // Layer "0" has a fixed handle; the others take the writer's next free one.
  if (layer.name == "0")
    dw.tableLayerEntry(0x10);
  else
    dw.tableLayerEntry();
  dw.dxfString(2, layer.name);
  dw.dxfInt(70, layer.flags & LayerFlagLocked ? 4 : 0);
  // A negative colour is how DXF marks a layer as off. The colour itself is the same for each
  // layer, because elements carry their own.
  dw.dxfInt(62, layer.flags & LayerFlagHidden ? -AciForeground : AciForeground);
  dw.dxfString(6, "CONTINUOUS");
  if (layer.flags & LayerFlagNoPlot) dw.dxfInt(290, 0);
  dw.dxfInt(370, 0);
  dw.dxfHex(390, 0xF);
}

// A text's characters as a DXF value: no line ends or other controls.
std::string TextValue(const char* text) {
  // A line end inside a value would end its line early, and a reader would take the rest of the
  // text for the next group code.
  std::string value = text;
  for (char& ch : value)
    if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
  return value;
}

// The dash patterns of the five line types, in drawing units at the plot
// scale's size of a quarter inch.
struct Pattern {
  const char* description;
  // A positive length is a dash, a negative one a gap and zero a dot, as DXF has it.
  std::vector<double> dashes;
};
std::vector<Pattern> Patterns(double plotScale) {
  // A sixteenth of a plot inch in drawing units. At scale 100 it is 6.25, so DASHED draws 12.5 and
  // skips 6.25. The order of the patterns must be that of LineTypeNames, since WriteLineTypes
  // pairs them by index.
  const double u = plotScale / 16.0;
  return {{"Solid line", {}},
          {"Dashed __ __ __", {2 * u, -u}},
          {"Dot . . . .", {0.0, -u}},
          {"Dash dot __ . __ .", {2 * u, -u / 2, 0.0, -u / 2}},
          {"Divide __ . . __", {2 * u, -u / 2, 0.0, -u / 2, 0.0, -u / 2}}};
}

void WriteLineTypes(DL_Dxf& dxf, BufferWriter& dw, const DxfSettings& s) {
  const std::vector<Pattern> patterns = Patterns(s.plotScale);
  // The count includes BYBLOCK and BYLAYER, which stand before the model's own types.
  dw.tableLinetypes(2 + static_cast<int>(patterns.size()));
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  for (size_t i = 0; i < patterns.size(); ++i) {
    // dxflib takes the pattern through a pointer to non-const doubles, hence a copy that lives
    // until the call below.
    std::vector<double> dashes = patterns[i].dashes;
    // The pattern's full length counts gaps as positive: DASHED at scale 100 is 12.5 + 6.25 =
    // 18.75.
    double length = 0;
    for (double d : dashes) length += std::fabs(d);
    dxf.writeLinetype(dw, DL_LinetypeData(LineTypeNames[i], patterns[i].description, 0, static_cast<int>(dashes.size()),
                                          length, dashes.empty() ? nullptr : dashes.data()));
  }
  dw.tableEnd();
}

// Model point types as $PDMODE: plus, cross, circle, square.
int PointMode(int pointType) {
  // $PDMODE is one setting for the whole drawing; a point's own type goes into its extended data
  // in Exporter::Write. Numbers other than 2, 3 and 4 give the plus.
  switch (pointType) {
    case 2: return 3;
    case 3: return 32;
    case 4: return 64;
    default: return 2;
  }
}

// The box round the elements that will be written; false for none.
bool Extents(Group* figure, const DxfSettings& s, double box[4]) {
  // With no element to measure, box is left as the caller filled it, and WriteHeader relies on
  // that for an empty drawing.
  bool any = false;
  // The first box replaces the contents of box instead of being merged, so the caller's starting
  // values can't affect the result.
  auto widen = [&](double x0, double y0, double x1, double y1) {
    if (!any) {
      box[0] = x0, box[1] = y0, box[2] = x1, box[3] = y1;
      any = true;
      return;
    }
    box[0] = std::min(box[0], x0), box[1] = std::min(box[1], y0);
    box[2] = std::max(box[2], x1), box[3] = std::max(box[3], y1);
  };
  for (Element* element = figure ? figure->GetFirstElement() : nullptr; element; element = figure->GetNextElement()) {
    if (element->GetDelete()) continue;
    auto* e = static_cast<DwgElement*>(element);
    const double x = e->GetPosition().GetX(), y = e->GetPosition().GetY();
    switch (e->GetType()) {
      case TypeLine: {
        const Location& end = static_cast<LineElem*>(e)->GetEndPoint();
        // A line may run in either direction, so its ends are sorted on each axis before widening.
        widen(std::min(x, end.GetX()), std::min(y, end.GetY()), std::max(x, end.GetX()), std::max(y, end.GetY()));
        break;
      }
      case TypeArc: {
        auto* a = static_cast<ArcElem*>(e);
        double x0, y0, x1, y1;
        ArcExtents(x, y, a->GetRadius(), a->GetStartAngle(), a->GetEndAngle(), &x0, &y0, &x1, &y1);
        widen(x0, y0, x1, y1);
        break;
      }
      case TypeCircle: {
        const double r = static_cast<CircleElem*>(e)->GetRadius();
        widen(x - r, y - r, x + r, y + r);
        break;
      }
      case TypeText: {
        auto* t = static_cast<TextElem*>(e);
        char text[String::MaxLength + 2] = "";
        if (!t->GetText() || !t->GetText()->GetString(text)) break;
        double corners[8];
        // The text height is in plot inches, and plotScale turns it into drawing units.
        TextCorners(text, x, y, t->GetTextHgt() * s.plotScale, t->GetTextAngle(), t->GetTextJust(), corners);
        // Each corner widens the box as a point of its own, which also covers a turned text whose
        // corners are no longer in order.
        for (int i = 0; i < 4; ++i) widen(corners[2 * i], corners[2 * i + 1], corners[2 * i], corners[2 * i + 1]);
        break;
      }
      default: widen(x, y, x, y);
    }
  }
  return any;
}

void WritePoint(BufferWriter& dw, const char* name, double x, double y) {
  dw.dxfString(9, name);
  dw.dxfReal(10, x);
  dw.dxfReal(20, y);
  dw.dxfReal(30, 0.0);
}

// An empty drawing's extents are the inverted box AutoCAD writes for one.
void WriteHeader(DL_Dxf& dxf, BufferWriter& dw, const DxfSettings& s, Group* figure) {
  // dxflib's writeHeader leaves the section open, so further variables can follow until the
  // sectionEnd below.
  dxf.writeHeader(dw);
  dw.dxfString(9, "$PDMODE");
  dw.dxfInt(70, PointMode(s.pointType));
  dw.dxfString(9, "$PDSIZE");
  dw.dxfReal(40, s.pointSize);
  double box[4] = {1e20, 1e20, -1e20, -1e20};
  Extents(figure, s, box);
  WritePoint(dw, "$EXTMIN", box[0], box[1]);
  WritePoint(dw, "$EXTMAX", box[2], box[3]);
  dw.sectionEnd();
}

// dxflib writes the objects without their owners: each gets one (group
// 330) after its handle, the dictionary that lists it, or 0 for the root
// dictionary.
std::string WithOwners(const std::string& objects) {
  // Walks the group pairs, copying each and noting which dictionary lists which handle. If
  // dictionary C has a 350 pair with value D, owners maps D to C, and when the object with handle
  // D comes up it gets 330 with C. This works for a dictionary that stands before the objects it
  // lists; a handle not yet listed gets 0.
  std::string out;
  std::map<std::string, std::string> owners;
  std::string type, handle;
  for (size_t at = 0; at < objects.size();) {
    const size_t codeEnd = objects.find('\n', at);
    if (codeEnd == std::string::npos) break;
    const size_t valueEnd = std::min(objects.find('\n', codeEnd + 1), objects.size());
    const std::string_view pair(objects.data() + at, valueEnd + 1 - at);
    const std::string value = objects.substr(codeEnd + 1, valueEnd - codeEnd - 1);
    // atoi skips the blanks that pad the code and stops at the line end.
    const int code = std::atoi(objects.c_str() + at);
    at = valueEnd + 1;
    out += pair;
    if (code == 0) type = value;
    if (code == 5) {
      handle = value;
      const auto it = owners.find(handle);
      out += "330\n" + (it == owners.end() ? std::string("0") : it->second) + "\n";
    }
    // Groups 350 and 360 count as a listing just inside a dictionary. The search for part of the
    // name also accepts dictionary types with a longer name.
    if ((code == 350 || code == 360) && type.find("DICTIONARY") != std::string::npos) owners[value] = handle;
  }
  return out;
}

// The element's exact model values after the entity's own pairs.
void WriteOwnData(BufferWriter& dw, std::initializer_list<double> reals, const int* integer = nullptr) {
  // Extended data belongs to the entity written just before it, so this must directly follow the
  // entity's own pairs. The application name comes first and must be one that WriteTables
  // registers. The values carry no labels, so their order for each element type is part of the
  // format.
  dw.dxfString(XDataApp, AppName);
  for (double r : reals) dw.dxfReal(XDataReal, r);
  if (integer) dw.dxfInt(XDataInt, *integer);
}

constexpr unsigned int HorizontalFlags(unsigned int just) {
  // 6 must be tested first, because it includes the bit for right. 6 gives centre (1), 2 gives
  // right (2), and 4 alone or 0 gives left (0).
  return (just & 6) == 6 ? 1 : (just & 2) ? 2 : 0;  // centre, right, left
}
constexpr unsigned int VerticalFlags(unsigned int just) {
  // Again the two-bit case comes first: 24 gives baseline (0), 8 gives bottom (1), 16 alone or 0
  // gives top (3). A justification of 14 is thus centred and at the bottom.
  return (just & 24) == 24 ? 0 : (just & 8) ? 1 : 3;  // baseline, bottom, top
}

// Holds references to DxfWrite's locals, so it must not outlive that call.
struct Exporter {
  DL_Dxf& dxf;
  BufferWriter& dw;
  const DxfSettings& s;
  Drawing* dwg;
  const LayersOut& layers;

  DL_Attributes Attributes(DwgElement* e, int lineType, double width) const {
    // The layer number is what GetReserved returns. The namespace must be spelled out, as this
    // method hides the free function of the same name.
    return dxf_exchange::Attributes(layers.NameOf(e->GetReserved()), e->GetColor(), lineType, width, s);
  }

  void Write(DwgElement* e) {
    switch (e->GetType()) {
      case TypeLine: {
        auto* l = static_cast<LineElem*>(e);
        const Location &a = l->GetPosition(), &b = l->GetEndPoint();
        dxf.writeLine(dw, DL_LineData(a.GetX(), a.GetY(), 0, b.GetX(), b.GetY(), 0),
                      Attributes(e, l->GetLineType(), l->GetLineWidth()));
        // The entity's lineweight is rounded to one of the allowed steps, so the exact width goes
        // along here.
        WriteOwnData(dw, {l->GetLineWidth()});
        break;
      }
      case TypeArc: {
        auto* a = static_cast<ArcElem*>(e);
        const Location& c = a->GetPosition();
        // dxflib takes arc angles in degrees, the model has radians.
        dxf.writeArc(dw,
                     DL_ArcData(c.GetX(), c.GetY(), 0, a->GetRadius(), a->GetStartAngle() * DegreesPerRadian,
                                a->GetEndAngle() * DegreesPerRadian),
                     Attributes(e, a->GetLineType(), a->GetLineWidth()));
        // The radians go out as well, since converting to degrees and back need not return the
        // same double.
        WriteOwnData(dw, {a->GetLineWidth(), a->GetStartAngle(), a->GetEndAngle()});
        break;
      }
      case TypeCircle: {
        auto* c = static_cast<CircleElem*>(e);
        const Location& p = c->GetPosition();
        dxf.writeCircle(dw, DL_CircleData(p.GetX(), p.GetY(), 0, c->GetRadius()),
                        Attributes(e, c->GetLineType(), c->GetLineWidth()));
        WriteOwnData(dw, {c->GetLineWidth()});
        break;
      }
      case TypePoint: {
        auto* p = static_cast<PointElem*>(e);
        const Location& at = p->GetPosition();
        dxf.writePoint(dw, DL_PointData(at.GetX(), at.GetY(), 0), Attributes(e, 0, 0));
        // A local variable, because WriteOwnData takes the integer by address.
        const int type = p->GetPointType();
        WriteOwnData(dw, {p->GetPointSize()}, &type);
        break;
      }
      case TypeText: WriteText(static_cast<TextElem*>(e)); break;
      default: break;
    }
  }

  void WriteText(TextElem* t) {
    char text[String::MaxLength + 2] = "";
    if (!t->GetText() || !t->GetText()->GetString(text) || !text[0]) return;
    const Location& p = t->GetPosition();
    const unsigned int h = HorizontalFlags(t->GetTextJust()), v = VerticalFlags(t->GetTextJust());
    // DXF measures a text by the height of its capitals, the model by the height of the font's
    // cell.
    const double capitals = t->GetTextHgt() * s.plotScale * CapitalsPerCell;
    // The place is given twice, as insertion point and as alignment point, because DXF places a
    // text by the latter once its justification is not the default. Unlike an arc's, the angle
    // stays in radians, which dxflib converts itself.
    DL_TextData data(p.GetX(), p.GetY(), 0, p.GetX(), p.GetY(), 0, capitals, 1.0, 0, static_cast<int>(h),
                     static_cast<int>(v), TextValue(text), StyleOf(t->GetFontIndex()), t->GetTextAngle());
    dxf.writeText(dw, data, Attributes(t, 0, 0));
    // A text in the system font has style STANDARD like one whose font is not found; this flag
    // tells them apart.
    const int systemFont = t->GetFontIndex() < 0 ? 1 : 0;
    WriteOwnData(dw, {t->GetTextHgt(), t->GetTextOrient(), t->GetTextAngle()}, &systemFont);
  }

  std::string StyleOf(int fontIndex) {
    LOGFONT font;
    if (fontIndex < 0 || !dwg->GetFont(fontIndex, &font)) return "STANDARD";
    // The face name is a fixed array, so its last character is set to zero before it is read as a
    // string.
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return StyleName(font.lfFaceName);
  }
};

// The first group of a chain with that name, or null.
Group* FindGroup(Group* first, const char* name) {
  for (Group* g = first; g; g = g->GetNextGroup()) {
    char groupName[7];
    g->GetName(groupName);
    if (std::strcmp(groupName, name) == 0) return g;
  }
  return nullptr;
}

// The faces of the drawing's font table, each once.
std::vector<std::string> Faces(Drawing* dwg) {
  std::vector<std::string> faces;
  if (Group* table = FindGroup(dwg->GetFirstTable(), "FONT")) {
    for (Element* e = table->GetFirstElement(); e; e = table->GetNextElement()) {
      LOGFONT font;
      static_cast<FontTable*>(e)->GetFont(&font);
      font.lfFaceName[LF_FACESIZE - 1] = '\0';
      const std::string name = StyleName(font.lfFaceName);
      // Fonts that differ just in size or weight share a face and so a style. Names are compared
      // after TableName, as two styles may not have the same name in the file.
      if (std::find(faces.begin(), faces.end(), name) == faces.end()) faces.push_back(name);
    }
  }
  return faces;
}

void WriteTables(DL_Dxf& dxf, BufferWriter& dw, const DxfSettings& s, const std::vector<std::string>& faces,
                 const LayersOut& layers) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  WriteLineTypes(dxf, dw, s);
  dw.tableLayers(static_cast<int>(layers.All().size()));
  for (const LayerOut& layer : layers.All()) WriteLayer(dw, layer);
  dw.tableEnd();
  // One more than the faces, for STANDARD, which texts without a font of their own use.
  dw.tableStyle(static_cast<int>(faces.size()) + 1);
  // dxflib writes the font as the style's family name.
  dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 2.5, DefaultFace, ""));
  for (const std::string& face : faces) dxf.writeStyle(dw, DL_StyleData(face, 0, 0.0, 1.0, 0.0, 0, 2.5, face, ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  // ACAD and the program's own name. The latter must be registered for the extended data of
  // WriteOwnData to be valid.
  dw.tableAppid(2);
  dxf.writeAppid(dw, "ACAD");
  dxf.writeAppid(dw, AppName);
  dw.tableEnd();
  dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
  dxf.writeBlockRecord(dw);
  // writeBlockRecord leaves its table open for further records, so it is closed here.
  dw.tableEnd();
  dw.sectionEnd();
}

void WriteBlocks(DL_Dxf& dxf, BufferWriter& dw) {
  dw.sectionBlocks();
  // The block records dxflib writes need definitions of the same names. They stay empty, since the
  // drawing's elements go into the entities section.
  for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, name);
  }
  dw.sectionEnd();
}

// Returns -1 if the file can't be created, 0 if a write fails, and otherwise the result of
// FileCommit, of which DxfWrite takes 1 as success. A failed write closes the file without
// committing it.
int WriteFile(const char* path, const std::string& text) {
  HFILE file = FileCreate(path);
  if (file == HFILE_ERROR) return -1;
  for (size_t done = 0; done < text.size();) {
    // Writes at most a megabyte at a time, so the count fits a UINT however long the text is.
    const UINT chunk = static_cast<UINT>(std::min<size_t>(text.size() - done, 1 << 20));
    if (FileWrite(file, text.data() + done, chunk) != chunk) {
      FileClose(file);
      return 0;
    }
    done += chunk;
  }
  return FileCommit(file);
}

}  // namespace
}  // namespace dxf_exchange

int DxfWrite(HWND window, const char* path, Drawing* dwg, const DxfSettings& settings) {
  DxfSettings s = settings;
  // The negated comparison also catches NaN. The scale is a divisor in NearestLineWeight and a
  // factor in the dash patterns, so zero or infinity would spoil both.
  if (!(s.plotScale > 0) || !std::isfinite(s.plotScale)) s.plotScale = 100.0;
  DL_Dxf dxf;
  dxf_exchange::BufferWriter dw;
  // Without a figure "MAIN" this is null, and the file goes out with its tables and no entities.
  Group* figure = dxf_exchange::FindGroup(dwg->GetFirstFigure(), "MAIN");
  dxf_exchange::WriteHeader(dxf, dw, s, figure);
  const dxf_exchange::LayersOut layers(dwg);
  dxf_exchange::WriteTables(dxf, dw, s, dxf_exchange::Faces(dwg), layers);
  dxf_exchange::WriteBlocks(dxf, dw);
  dw.sectionEntities();
  dxf_exchange::Exporter exporter{dxf, dw, s, dwg, layers};
  if (figure) {
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
      if (!e->GetDelete()) exporter.Write(static_cast<DwgElement*>(e));
  }
  dw.sectionEnd();
  // Marks where the objects begin, so that WithOwners gets that part alone. Entities and tables
  // also have handles in group 5 and must not be given owners by it.
  const size_t objects = dw.text.size();
  dxf.writeObjects(dw);
  dxf.writeObjectsEnd(dw);
  dw.text.replace(objects, std::string::npos, dxf_exchange::WithOwners(dw.text.substr(objects)));
  dw.dxfEOF();
  // The buffer is complete before the file is touched.
  const int written = dxf_exchange::WriteFile(path, dw.text);
  if (written < 0) OkMessageBox(window, "Cannot create file %s", PathShownText(path).c_str());
  if (written == 0) OkMessageBox(window, "Cannot write file %s to disk", PathShownText(path).c_str());
  return written == 1;
}
