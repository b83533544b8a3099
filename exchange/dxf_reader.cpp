// Reading a DXF file: dxflib's entities and tables kept as shapes, each
// group pair looked at first for damage and for what dxflib leaves out.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>
#include <tuple>
#include <utility>

#include "exchange/dxf_content.h"
#include "exchange/dxf_pairs.h"
#include "exchange/dxf_spline.h"
#include "exchange/dxf_text.h"
#include "model/attributes.h"
#include "model/stringcl.h"
#include "platform/fileio.h"

namespace dxf_exchange {
namespace {

// What one entity may ask for; a group code above the last is not DXF.
constexpr long long MaxVertexCount = 1000000;  // vertices, knots or control points dxflib allocates for
constexpr int MaxGroupCode = 1071;
constexpr size_t MaxOwnPairs = 1000000;  // pairs kept of one entity read here, not by dxflib

// Text alignment flags of the platform.
constexpr unsigned int TaLeft = 0, TaRight = 2, TaCenter = 6;
constexpr unsigned int TaTop = 0, TaBottom = 8, TaBaseline = 24;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Table indexes are 16 bits: names beyond that many share the first entry.
constexpr size_t MaxTableEntries = 65535;

uint16_t LineTypeIndex(Content& c, const std::string& name) {
  const std::string key = Upper(name);
  if (c.lineTypes.size() >= MaxTableEntries && !c.lineTypeIndex.count(key)) return 0;
  auto [it, added] = c.lineTypeIndex.try_emplace(key, static_cast<uint16_t>(c.lineTypes.size()));
  if (added) c.lineTypes.push_back(key);
  return it->second;
}

uint16_t LayerIndex(Content& c, const std::string& name) {
  const std::string key = Upper(name);
  if (c.layers.size() >= MaxTableEntries && !c.layerIndex.count(key)) return 0;
  auto [it, added] = c.layerIndex.try_emplace(key, static_cast<uint16_t>(c.layers.size()));
  // The points a dimension is measured between are never drawn.
  if (added) {
    c.layers.emplace_back();
    c.layers.back().name = name;
    c.layers.back().hidden = key == "DEFPOINTS";
  }
  return it->second;
}

// The face of a style's font file: the TrueType file's name without its
// extension, the few common Windows files by their family, Arial for the
// rest (shape fonts, nothing given).
std::string FaceFromFontFile(std::string file) {
  const size_t slash = file.find_last_of("/\\");
  if (slash != std::string::npos) file.erase(0, slash + 1);
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos || dot == 0) return DefaultFace;
  const std::string ext = Upper(file.substr(dot));
  if (ext != ".TTF" && ext != ".OTF" && ext != ".TTC") return DefaultFace;
  std::string stem = file.substr(0, dot);
  static const std::map<std::string, std::string> known = {
      {"ARIAL", "Arial"}, {"TIMES", "Times New Roman"}, {"COUR", "Courier New"}, {"VERDANA", "Verdana"}};
  if (auto it = known.find(Upper(stem)); it != known.end()) return it->second;
  return stem.substr(0, LF_FACESIZE - 1);
}

// Damaged: a DXF file with a line where a group code belongs that is not one.
enum class ReadResult { Ok, NotDxf, Damaged, Truncated, TooLarge };

// The columns of an MTEXT, from its embedded object: each column's width
// and the gap between two; a width of 0 is the MTEXT's own.
struct MTextColumns {
  double width = 0.0, gutter = 0.0;
};

// Receives dxflib's entities and tables and keeps them as shapes.
class Reader : public DL_CreationAdapter {
 public:
  Reader(Content& content, std::vector<MTextColumns> columnsOfEachMText)
      : c(content), mtextColumns(std::move(columnsOfEachMText)) {}

  // Looks at each group pair before dxflib takes it. False when reading
  // must stop: the pair is not DXF, or a count dxflib would allocate for is
  // too large (and has been replaced by 0 so that it does not).
  bool processPair(unsigned int code, std::string& value);
  ReadResult result = ReadResult::Ok;

  // Whether the entity being read, in paper space, is one of its drawing's
  // (not a viewport, the frame of its block, or another layout's).
  bool DrawnInPaperSpace() const {
    return entity != "VIEWPORT" && entity != "BLOCK" && entity != "ENDBLK" &&
           (section == "ENTITIES" || target == &c.paper);
  }
  bool sawSection = false, sawEof = false;

  void addLayer(const DL_LayerData& data) override {
    Layer& layer = c.layers[LayerIndex(c, data.name)];
    const DL_Attributes& a = attributes;
    layer.hidden = layer.hidden || (data.flags & 1) || data.off || a.getColor() < 0;
    layer.locked = (data.flags & 4) != 0;
    layer.noPlot = finished.noPlot;
    layer.look.aci = static_cast<int16_t>(std::clamp(std::abs(a.getColor()), 1, 255));
    layer.look.rgb = a.getColor24() >= 0 ? (a.getColor24() & 0xFFFFFF) : -1;
    layer.look.weight = static_cast<int16_t>(std::clamp(a.getWidth(), -3, 211));
    const std::string type = Upper(a.getLinetype());
    layer.look.lineType = LineTypeIndex(c, type == "BYLAYER" || type == "BYBLOCK" ? "CONTINUOUS" : type);
  }

  void addTextStyle(const DL_StyleData& data) override {
    const std::string key = Upper(data.name);
    auto [it, added] = c.styleIndex.try_emplace(key, static_cast<uint16_t>(c.styles.size()));
    if (added) c.styles.emplace_back();
    Style& style = c.styles[it->second];
    // A TrueType style names its family in AutoCAD's extended data.
    if (familyName.empty())
      style.face = FaceFromFontFile(data.primaryFontFile);
    else if (familyName.find('.') != std::string::npos)
      style.face = FaceFromFontFile(familyName);
    else
      style.face = familyName.substr(0, LF_FACESIZE - 1);
    style.fixedHeight = data.fixedTextHeight;
  }

  void addBlock(const DL_BlockData& data) override {
    const std::string key = Upper(data.name);
    // The shapes of paper space's block are paper space's (those of other
    // layouts are not drawn); a block defined twice keeps its first shapes.
    inBlock = true;
    if (key == "*PAPER_SPACE") {
      target = &c.paper;
      return;
    }
    if (StartsWith(key, "*PAPER_SPACE") || c.blockIndex.count(key)) {
      target = &discard;
      return;
    }
    c.blockIndex[key] = static_cast<uint32_t>(c.blocks.size());
    c.blocks.push_back(Block{key, data.bpx, data.bpy, {}});
    c.blocks.back().external = data.flags & 4;
    target = &c.blocks.back().shapes;
  }

  void endBlock() override {
    target = &c.model;
    inBlock = false;
    discard.clear();
  }

  void setVariableString(const std::string& key, const std::string& value, int) override {
    if (key == "$ACADVER") c.utf8 = c.utf8 || value >= "AC1021";
  }
  void setVariableInt(const std::string& key, int value, int) override {
    if (key == "$PDMODE") c.pointMode = value;
  }
  void setVariableDouble(const std::string& key, double value, int) override {
    if (key == "$PDSIZE") c.pointSize = value;
    if (key == "$TEXTSIZE" && value > 0 && Usable(value)) c.textSize = value;
  }

  void addXDataApp(const std::string& app) override {
    ownData = app == AppName;
    if (app == "ACAD") acadData = true;
  }
  void addXDataReal(int code, double value) override {
    if (ownData && code == XDataReal && realCount < 3) reals[realCount++] = value;
  }
  void addXDataInt(int code, int value) override {
    if (ownData && code == XDataInt) {
      ints = static_cast<int16_t>(value);
      hasInt = true;
    }
  }
  void addXDataString(int code, const std::string& value) override {
    if (acadData && code == 1000 && familyName.empty()) familyName = value;
  }

  // Clears what belonged to the entity just added.
  void endSection() override {
    FinishSpline();
    FinishLeader();
    ownData = acadData = hasInt = false;
    realCount = 0;
    familyName.clear();
    mtextChunks.clear();
    finished = Raw{};
    // Now that dxflib has opened the block the entity belongs to, if any.
    if (!skippedEntity.empty()) {
      Shape s;
      s.kind = Kind::Skipped;
      s.ref = static_cast<uint32_t>(c.skippedNames.size());
      c.skippedNames.push_back(std::move(skippedEntity));
      skippedEntity.clear();
      target->push_back(s);
    }
  }

  void processCodeValuePair(unsigned int code, const std::string& value) override {
    // The value is dxflib's own buffer, which it reads into; a count that is
    // too large is changed before dxflib sizes an array by it.
    if (!processPair(code, const_cast<std::string&>(value))) stop = true;
  }
  bool stop = false;

  void addPoint(const DL_PointData& d) override {
    Shape s = Make(Kind::Point);
    s.v[0] = d.x;
    s.v[1] = d.y;
    if (realCount == 1 && hasInt) Exact(s, 1, ints);
    Add(s);
  }

  void addLine(const DL_LineData& d) override {
    Shape s = Make(Kind::Line);
    s.v[0] = d.x1;
    s.v[1] = d.y1;
    s.v[2] = d.x2;
    s.v[3] = d.y2;
    AddWithWidth(s);
  }

  void addArc(const DL_ArcData& d) override {
    double start = d.angle1 / DegreesPerRadian, end = d.angle2 / DegreesPerRadian;
    double cx = d.cx;
    if (Mirrored()) {
      cx = -cx;
      const double s0 = start;
      start = Pi - end;
      end = Pi - s0;
    }
    AddArc(cx, d.cy, d.radius, start, end);
  }

  void addCircle(const DL_CircleData& d) override {
    Shape s = Make(Kind::Circle);
    s.v[0] = Mirrored() ? -d.cx : d.cx;
    s.v[1] = d.cy;
    s.v[2] = d.radius;
    AddWithWidth(s);
  }

  // An ellipse is in world coordinates; its plane seen from below turns its
  // minor axis round, which runs its parameters backwards.
  void addEllipse(const DL_EllipseData& d) override {
    if (Mirrored())
      AddEllipse(d.cx, d.cy, d.mx, d.my, d.ratio, -d.angle2, -d.angle1, false);
    else
      AddEllipse(d.cx, d.cy, d.mx, d.my, d.ratio, d.angle1, d.angle2, false);
  }

  // A spline's data comes in pieces and is drawn once the entity is done.
  void addSpline(const DL_SplineData& d) override {
    spline = SplineParts{};
    spline.degree = static_cast<int>(std::min(d.degree, 64u));
    spline.active = true;
    spline.tangents[0] = {d.tangentStartX, d.tangentStartY};
    spline.tangents[1] = {d.tangentEndX, d.tangentEndY};
  }
  void addKnot(const DL_KnotData& d) override { spline.knots.push_back(d.k); }
  void addControlPoint(const DL_ControlPointData& d) override {
    spline.control.push_back({d.x, d.y});
    spline.weights.push_back(d.w);
  }
  void addFitPoint(const DL_FitPointData& d) override { spline.fit.push_back({d.x, d.y}); }

  // Filled entities as their outline: there is no fill to give them.
  void addSolid(const DL_SolidData& d) override { AddOutline(d, "SOLID"); }
  void addTrace(const DL_TraceData& d) override { AddOutline(d, "TRACE"); }

  // A 3DFACE's edges as seen from above, but those its flags hide.
  void add3dFace(const DL_3dFaceData& d) override {
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      if (finished.flags & (1 << i)) continue;
      if (d.x[i] == d.x[j] && d.y[i] == d.y[j]) continue;
      AddSegment(d.x[i], d.y[i], d.x[j], d.y[j], 0.0);
    }
  }

  // A hatch as its boundary: each edge of each loop as it comes.
  void addHatch(const DL_HatchData&) override { AddNote(Kind::Outlined, "HATCH"); }
  void addHatchLoop(const DL_HatchLoopData&) override {}
  void addHatchEdge(const DL_HatchEdgeData& e) override {
    const double m = Mirrored() ? -1.0 : 1.0;
    if (!e.vertices.empty()) {
      const size_t n = e.vertices.size();
      for (size_t i = 0; i < n; ++i) {
        const std::vector<double>&a = e.vertices[i], &b = e.vertices[(i + 1) % n];
        if (a.size() < 2 || b.size() < 2) continue;
        AddSegment(m * a[0], a[1], m * b[0], b[1], a.size() > 2 ? m * a[2] : 0.0);
      }
      return;
    }
    switch (e.type) {
      case 1: AddSegment(m * e.x1, e.y1, m * e.x2, e.y2, 0.0); break;
      case 2: {
        // A clockwise edge keeps the angles of the counter-clockwise arc
        // over the same points negated.
        double start = e.ccw ? e.angle1 : -e.angle2, end = e.ccw ? e.angle2 : -e.angle1;
        if (std::fabs(end - start) >= 2 * Pi - 1e-12) {
          Shape s = Make(Kind::Circle);
          s.v[0] = m * e.cx, s.v[1] = e.cy, s.v[2] = e.radius;
          Add(s);
          break;
        }
        if (m < 0) std::tie(start, end) = std::pair(Pi - end, Pi - start);
        AddArc(m * e.cx, e.cy, e.radius, start, end);
        break;
      }
      case 3: {
        const double start = e.ccw ? e.angle1 : -e.angle2, end = e.ccw ? e.angle2 : -e.angle1;
        AddEllipse(e.cx, e.cy, e.mx, e.my, e.ratio, start, end, m < 0);
        break;
      }
      case 4: {
        std::vector<Point2> control, fit;
        for (const std::vector<double>& q : e.controlPoints)
          if (q.size() >= 2) control.push_back({m * q[0], q[1]});
        for (const std::vector<double>& q : e.fitPoints)
          if (q.size() >= 2) fit.push_back({m * q[0], q[1]});
        const Point2 tangents[2] = {{m * e.startTangentX, e.startTangentY}, {m * e.endTangentX, e.endTangentY}};
        const int degree = static_cast<int>(std::min(e.degree, 64u));
        AddPolyline(control.empty() ? FitSplinePoints(fit, tangents)
                                    : SplinePoints(degree, e.knots, control, e.weights));
        break;
      }
      default: break;
    }
  }

  // A leader's lines, with an arrowhead at its first point when it has one;
  // its text is an MTEXT of its own.
  void addLeader(const DL_LeaderData& d) override {
    leader = LeaderParts{};
    leader.active = true;
    leader.arrow = d.arrowHeadFlag == 1;
    leader.arrowSize = c.textSize * (d.dimScale > 0 && Usable(d.dimScale) ? d.dimScale : 1.0);
  }
  void addLeaderVertex(const DL_LeaderVertexData& d) override { leader.points.push_back({d.x, d.y}); }

  void addPolyline(const DL_PolylineData& d) override {
    polyline.clear();
    polylineClosed = d.flags & 1;
    // Meshes and polyface meshes are 3D entities.
    polylineSkipped = d.flags & (16 | 64);
    if (polylineSkipped) ++c.skipped["POLYLINE"];
    polylineMirrored = Mirrored();
    polylineAttributes = attributes;
    polylineDamaged = finished.damaged;
  }

  void addVertex(const DL_VertexData& d) override {
    polylineDamaged = polylineDamaged || finished.damaged;
    polyline.push_back({d.x, d.y, d.bulge});
  }

  void endEntity() override {
    if (polylineSkipped || polyline.empty()) return;
    if (polylineDamaged) {
      ++c.skipped[InvalidName];
      polyline.clear();
      return;
    }
    const DL_Attributes saved = attributes;
    attributes = polylineAttributes;
    finished.damaged = false;
    const size_t n = polyline.size();
    const size_t segments = polylineClosed && n > 2 ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      const Vertex& a = polyline[i];
      const Vertex& b = polyline[(i + 1) % n];
      AddSegment(polylineMirrored ? -a.x : a.x, a.y, polylineMirrored ? -b.x : b.x, b.y,
                 polylineMirrored ? -a.bulge : a.bulge);
    }
    attributes = saved;
    polyline.clear();
  }

  void addText(const DL_TextData& d) override {
    std::string text = PlainText(Decode(d.text), &c.replacedCharacters);
    // An aligned or fitted text spans from its insertion point to its
    // alignment point, at their angle: its height is what makes it as wide.
    const bool spans = d.hJustification == 3 || d.hJustification == 5;
    const double span = std::hypot(d.apx - d.ipx, d.apy - d.ipy);
    if (spans && span > 0 && Usable(span) && !text.empty()) {
      const double height = span / WidthInCells(text) * CapitalsPerCell;
      AddText(Mirrored() ? -d.ipx : d.ipx, d.ipy, height, std::atan2(d.apy - d.ipy, d.apx - d.ipx), TaLeft | TaBaseline,
              d.style, std::move(text));
      return;
    }
    // Left on the base line, aligned and fitted texts start at the insertion
    // point; every other alignment places the alignment point.
    const bool atInsertion = (d.hJustification == 0 && d.vJustification == 0) || spans;
    const double x = atInsertion ? d.ipx : d.apx, y = atInsertion ? d.ipy : d.apy;
    unsigned int just = d.hJustification == 1 || d.hJustification == 4 ? TaCenter
                        : d.hJustification == 2                        ? TaRight
                                                                       : TaLeft;
    just |= d.vJustification == 1 ? TaBottom : d.vJustification == 3 ? TaTop : TaBaseline;
    AddText(Mirrored() ? -x : x, y, d.height, d.angle, just, d.style, std::move(text));
  }

  void addAttribute(const DL_AttributeData& d) override {
    if (finished.flags & 1) return;  // invisible
    addText(d);
  }

  void addMTextChunk(const std::string& text) override { mtextChunks += text; }

  void addMText(const DL_MTextData& d) override {
    const MTextColumns columns = mtextCount < mtextColumns.size() ? mtextColumns[mtextCount] : MTextColumns{};
    ++mtextCount;
    AddMText(d, columns);
  }

  void AddMText(const DL_MTextData& d, const MTextColumns& columns) {
    const std::vector<MTextLine> lines = MTextLines(Decode(mtextChunks + d.text));
    const double angle = (d.dirx != 0 || d.diry != 0) ? std::atan2(d.diry, d.dirx) : d.angle;
    const int column = (std::clamp(d.attachmentPoint, 1, 9) - 1) % 3;
    const int row = (std::clamp(d.attachmentPoint, 1, 9) - 1) / 3;
    unsigned int just = column == 0 ? TaLeft : column == 1 ? TaCenter : TaRight;
    just |= row == 0 ? TaTop : row == 1 ? TaBaseline : TaBottom;
    const double height = d.height > 0 ? d.height : c.textSize;
    const double spacing = height * 5.0 / 3.0 * (d.lineSpacingFactor > 0 ? d.lineSpacingFactor : 1.0);
    const double columnStep = (columns.width > 0 ? columns.width : d.width) + columns.gutter;
    for (size_t begin = 0; begin < lines.size();) {
      size_t end = begin;
      while (end < lines.size() && lines[end].column == lines[begin].column) ++end;
      // The block of lines hangs from, is centred on or stands on the point.
      const double count = static_cast<double>(end - begin);
      const double first = row == 0 ? 0.0 : row == 1 ? (count - 1) / 2.0 : count - 1;
      const double across = lines[begin].column * columnStep;
      for (size_t i = begin; i < end; ++i) {
        if (lines[i].text.empty()) continue;
        const double down = (static_cast<double>(i - begin) - first) * spacing;
        const double x = d.ipx + across * std::cos(angle) + down * std::sin(angle);
        const double y = d.ipy + across * std::sin(angle) - down * std::cos(angle);
        AddText(Mirrored() ? -x : x, y, height, angle, just, d.style, PlainText(lines[i].text, &c.replacedCharacters));
      }
      begin = end;
    }
  }

  void addInsert(const DL_InsertData& d) override {
    Shape s = Make(Kind::Insert);
    const double mirror = Mirrored() ? -1.0 : 1.0;
    s.v[0] = mirror * d.ipx;
    s.v[1] = d.ipy;
    s.v[2] = mirror * d.sx;
    s.v[3] = d.sy;
    s.v[4] = mirror * d.angle / DegreesPerRadian;
    s.ref = static_cast<uint32_t>(c.inserts.size());
    InsertShape insert{Upper(d.name)};
    // A zero or negative count is one cell, as AutoCAD draws it.
    insert.cols = std::max(1, d.cols);
    insert.rows = std::max(1, d.rows);
    insert.colSpacing = d.colSp;
    insert.rowSpacing = d.rowSp;
    c.inserts.push_back(insert);
    Add(s);
  }

  // A dimension is drawn by its block, which holds the lines, arrows and
  // text in world coordinates; without one (or when the block is missing),
  // by the lines and text that its definition points give.
  void addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData& a) override {
    Dimension([&] { DrawLinear(d, a.epx1, a.epy1, a.epx2, a.epy2, std::atan2(a.epy2 - a.epy1, a.epx2 - a.epx1)); });
  }
  void addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& l) override {
    Dimension([&] { DrawLinear(d, l.dpx1, l.dpy1, l.dpx2, l.dpy2, l.angle / DegreesPerRadian); });
  }
  void addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& r) override {
    Dimension([&] { DrawRadius(d, d.dpx, d.dpy, r.dpx, r.dpy, "R", false); });
  }
  void addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& r) override {
    Dimension([&] { DrawRadius(d, r.dpx, r.dpy, d.dpx, d.dpy, "\xD8", true); });
  }
  void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override {
    Dimension([] {});
  }
  void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override {
    Dimension([] {});
  }
  void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override {
    Dimension([] {});
  }

  // The dimension as an insert of its block, which falls back on the shapes
  // that draw() makes when the block is missing.
  template <typename Draw>
  void Dimension(Draw draw) {
    if (finished.damaged) {
      Add(Make(Kind::Insert));  // counted as damaged
      return;
    }
    Shape s = Make(Kind::Insert);
    s.v[2] = s.v[3] = 1.0;
    s.ref = static_cast<uint32_t>(c.inserts.size());
    InsertShape insert{Upper(finished.dimensionBlock)};
    insert.dimension = true;
    insert.fallbackBegin = static_cast<uint32_t>(c.fallbacks.size());
    fallback = true;
    draw();
    fallback = false;
    insert.fallbackEnd = static_cast<uint32_t>(c.fallbacks.size());
    c.inserts.push_back(insert);
    Add(s);
  }

  // The measurement as the dimension's text: "<>" in it, or an empty text,
  // stands for the measured value.
  static std::string Measurement(const DL_DimensionData& d, double value, const char* prefix) {
    const double factor = d.linearFactor > 0 && Usable(d.linearFactor) ? d.linearFactor : 1.0;
    char number[40];
    std::snprintf(number, sizeof number, "%.4f", Usable(value * factor) ? value * factor : 0.0);
    std::string measured = number;
    measured.erase(measured.find_last_not_of('0') + 1);
    if (measured.back() == '.') measured.pop_back();
    measured = prefix + measured;
    std::string text = d.text;
    if (text.empty()) return measured;
    if (const size_t at = text.find("<>"); at != std::string::npos) text.replace(at, 2, measured);
    return text;
  }

  void DimensionLine(double x1, double y1, double x2, double y2) {
    Shape s = Make(Kind::Line);
    s.v[0] = x1, s.v[1] = y1, s.v[2] = x2, s.v[3] = y2;
    Add(s);
  }

  // An open arrowhead at (x, y), pointing along (ux, uy).
  void Arrow(double x, double y, double ux, double uy, double size) {
    const double spread = 0.25;  // a half angle of about 14 degrees
    for (double side : {-1.0, 1.0}) {
      const double bx = -ux + side * spread * -uy, by = -uy + side * spread * ux;
      DimensionLine(x, y, x + bx * size, y + by * size);
    }
  }

  // The dimension's text along (ux, uy) at the middle (mx, my) unless the
  // file placed it, turned to be read from below or the right.
  void DimensionText(const DL_DimensionData& d, const std::string& text, double mx, double my, double angle) {
    if (std::cos(angle) < -1e-9 || (std::fabs(std::cos(angle)) <= 1e-9 && std::sin(angle) < 0)) angle += Pi;
    const double h = c.textSize;
    double x = mx - std::sin(angle) * h / 2, y = my + std::cos(angle) * h / 2;  // above the line
    if (finished.textPoint) x = d.mpx + std::sin(angle) * h / 2, y = d.mpy - std::cos(angle) * h / 2;
    AddText(x, y, h, angle, TaCenter | TaBaseline, d.style, PlainText(Decode(text), &c.replacedCharacters));
  }

  // Extension lines from the two points to the dimension line through the
  // definition point at the angle, the line with its arrows, the length.
  void DrawLinear(const DL_DimensionData& d, double x1, double y1, double x2, double y2, double angle) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    auto foot = [&](double x, double y, double* fx, double* fy) {
      const double along = (x - d.dpx) * ux + (y - d.dpy) * uy;
      *fx = d.dpx + along * ux;
      *fy = d.dpy + along * uy;
    };
    double ax, ay, bx, by;
    foot(x1, y1, &ax, &ay);
    foot(x2, y2, &bx, &by);
    const double length = std::hypot(bx - ax, by - ay);
    if (!Usable(length)) return;
    DimensionLine(x1, y1, ax, ay);
    DimensionLine(x2, y2, bx, by);
    DimensionLine(ax, ay, bx, by);
    if (length > 0) {
      const double dx = (bx - ax) / length, dy = (by - ay) / length;
      Arrow(ax, ay, -dx, -dy, c.textSize);
      Arrow(bx, by, dx, dy, c.textSize);
    }
    DimensionText(d, Measurement(d, length, ""), (ax + bx) / 2, (ay + by) / 2, angle);
  }

  // A radius from the centre to the point on the curve, or a diameter
  // between two points on it.
  void DrawRadius(const DL_DimensionData& d, double x1, double y1, double x2, double y2, const char* prefix,
                  bool diameter) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!Usable(length) || length == 0) return;
    const double dx = (x2 - x1) / length, dy = (y2 - y1) / length;
    DimensionLine(x1, y1, x2, y2);
    Arrow(x2, y2, dx, dy, c.textSize);
    if (diameter) Arrow(x1, y1, -dx, -dy, c.textSize);
    DimensionText(d, Measurement(d, length, prefix), (x1 + x2) / 2, (y1 + y2) / 2, std::atan2(dy, dx));
  }

  void FinishSpline() {
    if (!spline.active) return;
    spline.active = false;
    AddPolyline(spline.control.empty() ? FitSplinePoints(spline.fit, spline.tangents)
                                       : SplinePoints(spline.degree, spline.knots, spline.control, spline.weights));
  }

  void FinishLeader() {
    if (!leader.active) return;
    leader.active = false;
    const std::vector<Point2>& p = leader.points;
    if (p.size() < 2) return;
    AddPolyline(p);
    const double length = std::hypot(p[0].x - p[1].x, p[0].y - p[1].y);
    if (leader.arrow && length > 0)
      Arrow(p[0].x, p[0].y, (p[0].x - p[1].x) / length, (p[0].y - p[1].y) / length, leader.arrowSize);
  }

  // Lines from point to point.
  void AddPolyline(const std::vector<Point2>& points) {
    for (size_t i = 1; i < points.size(); ++i)
      AddSegment(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, 0.0);
  }

  // A SOLID's or TRACE's corners: the third and fourth go round the other
  // way; equal third and fourth make a triangle.
  void AddOutline(const DL_TraceData& d, const char* name) {
    AddNote(Kind::Outlined, name);
    const int order[4] = {0, 1, 3, 2};
    std::vector<Point2> corners;
    for (int i : order)
      if (corners.empty() || d.x[i] != corners.back().x || d.y[i] != corners.back().y)
        corners.push_back({d.x[i], d.y[i]});
    if (corners.size() > 2) corners.push_back(corners.front());
    if (Mirrored())
      for (Point2& p : corners) p.x = -p.x;
    AddPolyline(corners);
  }

  // A shape that only tells the expansion of what it leaves out or draws
  // in part, where it does.
  void AddNote(Kind kind, std::string name) {
    Shape s = Make(kind);
    s.ref = static_cast<uint32_t>(c.skippedNames.size());
    c.skippedNames.push_back(std::move(name));
    Add(s);
  }

  // Lines within a thousandth of the major radius: the chord of a step of
  // 0.089 radians sags by at most 0.001 of the radius. mirror: the ellipse
  // is in a plane seen from below.
  void AddEllipse(double cx, double cy, double mx, double my, double ratio, double angle1, double angle2,
                  bool mirrored) {
    constexpr double Step = 0.0894;
    double sweep = angle2 - angle1;
    if (!std::isfinite(sweep)) sweep = 0;
    while (sweep <= 0) sweep += 2 * Pi;
    sweep = std::min(sweep, 2 * Pi);
    const int n = std::max(2, static_cast<int>(std::ceil(sweep / Step)));
    const double mirror = mirrored ? -1.0 : 1.0;
    auto at = [&](double t, double* x, double* y) {
      *x = mirror * (cx + std::cos(t) * mx - std::sin(t) * ratio * my);
      *y = cy + std::cos(t) * my + std::sin(t) * ratio * mx;
    };
    double x0, y0;
    at(angle1, &x0, &y0);
    for (int i = 1; i <= n; ++i) {
      double x1, y1;
      at(angle1 + sweep * i / n, &x1, &y1);
      AddSegment(x0, y0, x1, y1, 0.0);
      x0 = x1;
      y0 = y1;
    }
  }

  // An entity that dxflib does not read, drawn here from its pairs: a
  // MULTILEADER, or an ATTDEF outside blocks, which shows its tag. It takes
  // its layer, colour, line type, lineweight, space and plane from them.
  void FinishOwn() {
    const DL_Attributes saved = attributes;
    double direction[3];
    extrusion->getDirection(direction);
    DL_Attributes look("0", AciByLayer, -1, WeightByLayer, "BYLAYER");
    double normal[3] = {0, 0, 1};
    for (const auto& [code, value] : own.pairs) {
      const int number = std::atoi(value.c_str());
      switch (code) {
        case 8: look.setLayer(value); break;
        case 6: look.setLinetype(value); break;
        case 62: look.setColor(number); break;
        case 420: look.setColor24(number); break;
        case 370: look.setWidth(number); break;
        case 67: look.setInPaperSpace(number == 1); break;
        case 210:
        case 220:
        case 230: normal[(code - 210) / 10] = OwnReal(value); break;
        default: break;
      }
    }
    attributes = look;
    extrusion->setDirection(normal[0], normal[1], normal[2]);
    if (own.name == "ATTDEF")
      DrawAttributeDefinition();
    else
      DrawMultiLeader();
    extrusion->setDirection(direction[0], direction[1], direction[2]);
    attributes = saved;
  }

  static double OwnReal(const std::string& value) {
    const double v = std::atof(value.c_str());
    return Usable(v) ? v : 0.0;
  }

  void DrawAttributeDefinition() {
    double x = 0, y = 0, ax = 0, ay = 0, height = 0, angle = 0;
    int flags = 0, h = 0, v = 0;
    std::string tag, style = "STANDARD";
    for (const auto& [code, value] : own.pairs) {
      switch (code) {
        case 10: x = OwnReal(value); break;
        case 20: y = OwnReal(value); break;
        case 11: ax = OwnReal(value); break;
        case 21: ay = OwnReal(value); break;
        case 40: height = OwnReal(value); break;
        case 50: angle = OwnReal(value) / DegreesPerRadian; break;
        case 70: flags = std::atoi(value.c_str()); break;
        case 72: h = std::atoi(value.c_str()); break;
        case 74: v = std::atoi(value.c_str()); break;
        case 2: tag = value; break;
        case 7: style = value; break;
        default: break;
      }
    }
    if (flags & 1) return;  // invisible
    addText(DL_TextData(x, y, 0, ax, ay, 0, height, 1.0, 0, h, v, tag, style, angle));
  }

  // Each leader line from its first point (with an arrowhead) to its
  // landing point, the landing's dogleg, and the text.
  void DrawMultiLeader() {
    struct Landing {
      Point2 at{0, 0}, direction{1, 0};
      double dogleg = 0;
      std::vector<std::vector<Point2>> lines;
    };
    enum class Part { Outside, Context, Leader, Line };
    Part where = Part::Outside;
    std::vector<Landing> landings;
    std::string text;
    Point2 textAt{0, 0}, textDirection{1, 0};
    double textHeight = 0, arrowSize = c.textSize;
    for (const auto& [code, value] : own.pairs) {
      if (code == 300 && StartsWith(value, "CONTEXT_DATA")) where = Part::Context;
      if (code == 301) where = Part::Outside;
      if (code == 302 && where == Part::Context) {
        where = Part::Leader;
        landings.emplace_back();
        continue;
      }
      if (code == 303 && where == Part::Leader) where = Part::Context;
      if (code == 304 && where == Part::Leader && StartsWith(value, "LEADER_LINE")) {
        where = Part::Line;
        landings.back().lines.emplace_back();
        continue;
      }
      if (code == 305 && where == Part::Line) where = Part::Leader;
      const double number = OwnReal(value);
      if (where == Part::Line) {
        std::vector<Point2>& points = landings.back().lines.back();
        if (code == 10) points.push_back({number, 0});
        if (code == 20 && !points.empty()) points.back().y = number;
      } else if (where == Part::Leader) {
        Landing& landing = landings.back();
        if (code == 10) landing.at.x = number;
        if (code == 20) landing.at.y = number;
        if (code == 11) landing.direction.x = number;
        if (code == 21) landing.direction.y = number;
        if (code == 40) landing.dogleg = number;
      } else if (where == Part::Context) {
        if (code == 304) text = value;
        if (code == 12) textAt.x = number;
        if (code == 22) textAt.y = number;
        if (code == 13) textDirection.x = number;
        if (code == 23) textDirection.y = number;
        if (code == 41) textHeight = number;
        if (code == 140 && number > 0) arrowSize = number;
      }
    }
    for (const Landing& landing : landings) {
      for (std::vector<Point2> points : landing.lines) {
        points.push_back(landing.at);
        AddPolyline(points);
        const double length = std::hypot(points[0].x - points[1].x, points[0].y - points[1].y);
        if (length > 0)
          Arrow(points[0].x, points[0].y, (points[0].x - points[1].x) / length, (points[0].y - points[1].y) / length,
                arrowSize);
      }
      if (landing.dogleg > 0 && !landing.lines.empty())
        AddSegment(landing.at.x, landing.at.y, landing.at.x + landing.direction.x * landing.dogleg,
                   landing.at.y + landing.direction.y * landing.dogleg, 0.0);
    }
    if (!text.empty())
      AddMText(DL_MTextData(textAt.x, textAt.y, 0, textDirection.x, textDirection.y, 0, textHeight, 0, 1, 1, 1, 1.0,
                            text, "STANDARD", 0),
               MTextColumns{});
  }

 private:
  struct OwnPairs {
    std::string name;
    std::vector<std::pair<unsigned int, std::string>> pairs;
  };
  OwnPairs own;
  struct SplineParts {
    bool active = false;
    int degree = 3;
    std::vector<double> knots, weights;
    std::vector<Point2> control, fit;
    Point2 tangents[2] = {};  // 0 where the file gives none
  };
  SplineParts spline;
  struct LeaderParts {
    bool active = false, arrow = false;
    double arrowSize = 0.0;
    std::vector<Point2> points;
  };
  LeaderParts leader;
  struct Vertex {
    double x, y, bulge;
  };
  // What the pairs of an entity told beyond dxflib's data: kept for the
  // entity being read, and handed on to the one dxflib is adding.
  struct Raw {
    std::string dimensionBlock;
    bool textPoint = false;  // a dimension's text has its own place
    int flags = 0;
    bool damaged = false;  // a number that cannot be used
    bool noPlot = false;   // a layer's plotting flag (290) is 0
  };
  Raw current, finished;
  struct NamedIndex {
    std::string name;
    uint16_t index = 0;
  };
  NamedIndex lastLayer{"0", 0}, lastLineType{"BYLAYER", 0};
  std::string section, entity, skippedEntity;
  bool sectionName = false;

  Content& c;
  std::vector<Shape>* target = &c.model;
  std::vector<Shape> discard;
  bool inBlock = false;
  bool fallback = false;  // making the shapes a dimension falls back on
  bool ownData = false, acadData = false, hasInt = false;
  int realCount = 0;
  double reals[3] = {};
  int16_t ints = 0;
  std::string familyName;
  std::string mtextChunks;
  std::vector<MTextColumns> mtextColumns;
  size_t mtextCount = 0;
  std::vector<Vertex> polyline;
  bool polylineClosed = false, polylineSkipped = false, polylineMirrored = false, polylineDamaged = false;
  DL_Attributes polylineAttributes;

  // Arcs, circles, texts, inserts and polylines are given in a plane whose
  // normal is the extrusion; one pointing down mirrors x.
  bool Mirrored() { return extrusion->getDirection()[2] < 0; }

  std::string Decode(const std::string& text) {
    return DecodeUnicodeEscapes(c.utf8 ? FromUtf8(text, &c.replacedCharacters) : text, &c.replacedCharacters);
  }

  Shape Make(Kind kind) {
    Shape s;
    s.kind = kind;
    const DL_Attributes& a = attributes;
    const int aci = a.getColor();
    s.look.aci = static_cast<int16_t>(aci < 0 || aci > AciByLayer ? AciByLayer : aci);
    s.look.rgb = a.getColor24() >= 0 ? (a.getColor24() & 0xFFFFFF) : -1;
    s.look.weight = static_cast<int16_t>(std::clamp(a.getWidth(), -3, 211));
    // Most entities share the layer and line type of the one before.
    if (a.getLinetype() != lastLineType.name) lastLineType = {a.getLinetype(), LineTypeIndex(c, a.getLinetype())};
    if (a.getLayer() != lastLayer.name) lastLayer = {a.getLayer(), LayerIndex(c, a.getLayer())};
    s.look.lineType = lastLineType.index;
    s.look.layer = lastLayer.index;
    return s;
  }

  void Exact(Shape& s, int reals_, int16_t value) {
    s.exact = true;
    for (int i = 0; i < reals_; ++i) s.exactValue[i] = reals[i];
    s.exactInt = value;
  }

  // Shapes go to the block being read, to model space, to paper space, or
  // (those a dimension falls back on) to the fallbacks.
  void Add(const Shape& s) {
    if (finished.damaged) {
      ++c.skipped[InvalidName];
      finished.damaged = false;  // one entity, counted once
      return;
    }
    if (fallback)
      c.fallbacks.push_back(s);
    else if (!inBlock && attributes.isInPaperSpace())
      c.paper.push_back(s);
    else
      target->push_back(s);
  }

  void AddWithWidth(Shape& s, int reals_ = 1) {
    if (realCount == reals_) Exact(s, reals_, 0);
    Add(s);
  }

  void AddArc(double cx, double cy, double r, double start, double end) {
    Shape s = Make(Kind::Arc);
    s.v[0] = cx;
    s.v[1] = cy;
    s.v[2] = r;
    s.v[3] = start;
    s.v[4] = end;
    AddWithWidth(s, 3);
  }

  // A polyline segment: straight, or an arc whose bulge is the tangent of a
  // quarter of its angle, counter-clockwise when positive.
  void AddSegment(double x1, double y1, double x2, double y2, double bulge) {
    const double chord = std::hypot(x2 - x1, y2 - y1);
    if (bulge == 0 || !std::isfinite(bulge) || chord == 0) {
      Shape s = Make(Kind::Line);
      s.v[0] = x1;
      s.v[1] = y1;
      s.v[2] = x2;
      s.v[3] = y2;
      Add(s);
      return;
    }
    const double angle = 4 * std::atan(std::fabs(bulge));
    const double radius = chord / (2 * std::sin(angle / 2));
    // From the chord's middle to the centre, on the left of the way round.
    const double toCentre = radius * std::cos(angle / 2) * (bulge > 0 ? 1 : -1);
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const double nx = -(y2 - y1) / chord, ny = (x2 - x1) / chord;
    const double cx = mx + nx * toCentre, cy = my + ny * toCentre;
    const double a1 = std::atan2(y1 - cy, x1 - cx), a2 = std::atan2(y2 - cy, x2 - cx);
    if (bulge > 0)
      AddArc(cx, cy, radius, a1, a2);
    else
      AddArc(cx, cy, radius, a2, a1);
  }

  void AddText(double x, double y, double height, double angle, unsigned int just, const std::string& style,
               std::string text) {
    if (text.empty()) return;
    if (text.size() > static_cast<size_t>(String::MaxLength)) text.resize(String::MaxLength);
    for (char& ch : text)
      if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    Shape s = Make(Kind::Text);
    const auto styleIt = c.styleIndex.find(Upper(style));
    const uint16_t styleNumber = styleIt == c.styleIndex.end() ? 0 : styleIt->second;
    if (!(height > 0)) height = c.styles[styleNumber].fixedHeight > 0 ? c.styles[styleNumber].fixedHeight : c.textSize;
    s.v[0] = x;
    s.v[1] = y;
    s.v[2] = height;
    s.v[3] = Mirrored() ? Pi - angle : angle;
    s.just = static_cast<uint16_t>(just);
    s.ref = static_cast<uint32_t>(c.texts.size());
    if (realCount == 3 && hasInt) Exact(s, 3, ints);
    c.texts.push_back(TextShape{std::move(text), styleNumber});
    Add(s);
  }
};

// The entities dxflib hands on, and those that are never drawn by
// themselves; any other entity is counted as skipped.
bool IsMappedEntity(const std::string& name) {
  static const char* const names[] = {
      "LINE",   "ARC",    "CIRCLE",    "POINT",   "TEXT",   "MTEXT",  "LWPOLYLINE",  "POLYLINE", "VERTEX",
      "SEQEND", "INSERT", "DIMENSION", "ELLIPSE", "ATTRIB", "ATTDEF", "BLOCK",       "ENDBLK",   "VIEWPORT",
      "SPLINE", "SOLID",  "TRACE",     "3DFACE",  "HATCH",  "LEADER", "MULTILEADER", "MLEADER"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// dxflib sizes its vertex, knot and control point arrays from these counts.
bool IsAllocationCount(const std::string& entity, unsigned int code) {
  if (entity == "LWPOLYLINE") return code == 90;
  if (entity == "SPLINE") return code == 72 || code == 73 || code == 74;
  if (entity == "LEADER") return code == 76;
  return false;
}

std::string_view Trimmed(const std::string& value) {
  size_t begin = value.find_first_not_of(" \t"), end = value.find_last_not_of(" \t");
  if (begin == std::string::npos) return {};
  return std::string_view(value).substr(begin, end - begin + 1);
}

bool CountTooLarge(const std::string& value) {
  std::string_view v = Trimmed(value);
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  long long count = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), count);
  return ec == std::errc::result_out_of_range || (ec == std::errc() && count > MaxVertexCount);
}

// Group codes whose values are reals: coordinates, distances, angles.
bool IsRealCode(unsigned int code) {
  return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239);
}

// dxflib reads an unusable real (nan, inf, out of range) as 0; such a value
// is damage and its entity is left out.
bool RealUnusable(const std::string& value) {
  std::string_view v = Trimmed(value);
  std::string withPoint;
  if (v.find(',') != std::string_view::npos) {
    withPoint = v;
    std::replace(withPoint.begin(), withPoint.end(), ',', '.');
    v = withPoint;
  }
  if (v.empty()) return false;
  double number = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
  if (ec == std::errc::result_out_of_range) return true;
  return ec == std::errc() && !Usable(number);
}

bool Reader::processPair(unsigned int code, std::string& value) {
  if (code > static_cast<unsigned int>(MaxGroupCode)) {
    result = ReadResult::NotDxf;
    return false;
  }
  if (code == 0) {
    finished = current;
    current = Raw{};
    if (!own.name.empty()) FinishOwn();
    own = OwnPairs{};
    entity = Upper(value);
    if (entity == "MULTILEADER" || entity == "MLEADER" || (entity == "ATTDEF" && section == "ENTITIES"))
      own.name = entity;
    if (entity == "SECTION") sectionName = sawSection = true;
    if (entity == "ENDSEC") section.clear();
    if (entity == "EOF") sawEof = true;
    if ((section == "ENTITIES" || section == "BLOCKS") && !IsMappedEntity(entity)) skippedEntity = entity;
    return true;
  }
  if (!sawSection && code != 999) {
    result = ReadResult::NotDxf;
    return false;
  }
  if (!own.name.empty() && own.pairs.size() < MaxOwnPairs) own.pairs.emplace_back(code, value);
  if (code == 2 && sectionName) {
    section = Upper(value);
    sectionName = false;
  }
  if (code == 2 && entity == "DIMENSION") current.dimensionBlock = value;
  if (code == 11 && entity == "DIMENSION") current.textPoint = true;
  if (code == 67 && std::atoi(value.c_str()) == 1 && DrawnInPaperSpace()) ++c.paperEntities;
  if (code == 70) current.flags = std::atoi(value.c_str());
  if (code == 290 && entity == "LAYER") current.noPlot = std::atoi(value.c_str()) == 0;
  if (IsRealCode(code) && RealUnusable(value)) current.damaged = true;
  if (IsAllocationCount(entity, code) && CountTooLarge(value)) {
    value = "0";
    result = ReadResult::TooLarge;
    return false;
  }
  return true;
}

// Appends a pair as dxflib reads it: no line longer than it takes, an
// MTEXT's text in chunks of 250, any other long value cut.
void AppendPair(std::string& out, unsigned int code, const std::string& value, bool mtext) {
  constexpr size_t Chunk = 250;
  constexpr size_t LongestValue = DL_DXF_MAXLINE - 2;  // room for the line end
  auto append = [&](unsigned int c, std::string_view v) {
    out += std::to_string(c);
    out += '\n';
    out += v;
    out += '\n';
  };
  const std::string_view v = value;
  if (v.size() <= LongestValue) {
    append(code, v);
  } else if (mtext && (code == 1 || code == 3)) {
    size_t done = 0;
    for (; v.size() - done > Chunk; done += Chunk) append(3, v.substr(done, Chunk));
    append(code, v.substr(done));
  } else {
    append(code, v.substr(0, LongestValue));
  }
}

// The file's pairs as dxflib can read them, without what dxflib must not
// see: an MTEXT's embedded object, after its 101, repeats the MTEXT's own
// codes for its columns (its extended data follows it). A code that is not
// a number makes the file damaged, or no DXF file at all before its first
// section.
ReadResult AsDxflibReadsIt(PairReader& pairs, std::string* out, std::vector<MTextColumns>* columns) {
  unsigned int code = 0;
  std::string value, entity;
  bool embedded = false, sawSection = false;
  while (pairs.Next(&code, &value)) {
    if (code == 0) {
      entity = Upper(value);
      sawSection = sawSection || entity == "SECTION";
      embedded = false;
      if (entity == "MTEXT") columns->emplace_back();
    }
    if (code == 101 && entity == "MTEXT") embedded = true;
    if (embedded && code < 1000) {
      const double number = std::atof(value.c_str());
      if (code == 44 && Usable(number)) columns->back().width = number;
      if (code == 45 && Usable(number)) columns->back().gutter = number;
      continue;
    }
    AppendPair(*out, code, value, entity == "MTEXT");
  }
  if (!pairs.NotANumber()) return ReadResult::Ok;
  return sawSection ? ReadResult::Damaged : ReadResult::NotDxf;
}

// Lets dxflib read the file pair by pair; the reader looks at each pair
// first for what dxflib does not report (the section, the entity's name, a
// dimension's block, damaged numbers) or must not be given.
ReadResult ReadPairs(FILE* file, Content& content, size_t* damagedLine) {
  std::string bytes;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  PairReader pairs(std::move(bytes));
  content.utf8 = pairs.Unicode();
  std::string text;
  std::vector<MTextColumns> columns;
  const ReadResult split = AsDxflibReadsIt(pairs, &text, &columns);
  *damagedLine = pairs.LineNumber();
  if (split != ReadResult::Ok) return split;
  if (text.empty()) return ReadResult::NotDxf;
  FILE* stream = fmemopen(text.data(), text.size(), "r");
  if (!stream) return ReadResult::TooLarge;
  Reader reader(content, std::move(columns));
  DL_Dxf dxf;
  std::istringstream nothing;
  dxf.in(nothing, &reader);  // sets dxflib's reading state up for readDxfGroups
  while (!reader.stop && !reader.sawEof && dxf.readDxfGroups(stream, &reader)) {}
  std::fclose(stream);
  if (reader.result != ReadResult::Ok) return reader.result;
  if (!reader.sawSection) return ReadResult::NotDxf;
  return reader.sawEof ? ReadResult::Ok : ReadResult::Truncated;
}

void ShowReadError(HWND window, ReadResult result, const char* path, size_t damagedLine) {
  switch (result) {
    case ReadResult::Damaged: {
      const std::string message = "The DXF file " + PathShownText(path) + " is damaged: line " +
                                  std::to_string(damagedLine) + " is not a group code.";
      OkMessageBox(window, "%s", message.c_str());
      break;
    }
    case ReadResult::Truncated:
      OkMessageBox(window, "The DXF file %s is incomplete.", PathShownText(path).c_str());
      break;
    case ReadResult::TooLarge:
      OkMessageBox(window, "The DXF file %s holds an entity too large to import.", PathShownText(path).c_str());
      break;
    default: OkMessageBox(window, "%s is not a DXF file.", PathShownText(path).c_str());
  }
}

// A file whose blocks insert one another past what can be walked through,
// or whose elements the store does not hold: the numbers of the store that
// would, as for a drawing too big to open.
void TellTooBig(HWND window, const Content& c, const char* path) {
  const std::string shown = PathShownText(path);
  if (c.tooMuchWork) {
    const std::string text = "The blocks of " + shown + " insert one another more than " +
                             std::to_string(MaxShapesWalked) + " times: the drawing is too big to import.";
    OkMessageBox(window, "%s", text.c_str());
    return;
  }
  std::string text = shown + " makes " + std::to_string(c.elementCount) + " elements, too many for the memory store.";
  for (const unsigned int blockSize : {c.settings.storeBlockSize, StoreMaxBlockSize}) {
    const uint64_t blocks = StoreBlocksFor(blockSize, c.elementCount, c.faces.size());
    if (blocks > StoreMaxBlocks) continue;
    text += "\nStart Draftwright with the numbers \"" + std::to_string(blockSize) + " " + std::to_string(blocks) +
            "\" to import it.";
    OkMessageBox(window, "%s", text.c_str());
    return;
  }
  text = shown + " makes more than " + std::to_string(c.elementCount - 1) +
         " elements, too many for the largest memory store.";
  OkMessageBox(window, "%s", text.c_str());
}

}  // namespace
}  // namespace dxf_exchange

int DxfRead(HWND window, const char* path, const DxfSettings& settings, DxfImport* import) {
  DxfImport::Content& c = *import->content;
  c = DxfImport::Content{};
  c.settings = settings;
  if (!(c.settings.plotScale > 0) || !std::isfinite(c.settings.plotScale)) c.settings.plotScale = 100.0;
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    OkMessageBox(window, "Cannot open file %s", PathShownText(path).c_str());
    return 0;
  }
  size_t damagedLine = 0;
  const dxf_exchange::ReadResult result = dxf_exchange::ReadPairs(file, c, &damagedLine);
  std::fclose(file);
  if (result != dxf_exchange::ReadResult::Ok) {
    dxf_exchange::ShowReadError(window, result, path, damagedLine);
    return 0;
  }
  if (!dxf_exchange::Check(c)) {
    dxf_exchange::TellTooBig(window, c, path);
    return 0;
  }
  return 1;
}
