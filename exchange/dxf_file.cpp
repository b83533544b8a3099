// DXF exchange through dxflib.
//
// Reading: dxflib turns the file's group pairs into entities, which are kept
// as shapes of model space or of a block, in the block's own coordinates and
// with their colours, line types and layers still unresolved. Expanding walks
// model space, places the shapes of each inserted block, resolves the
// attributes and hands out finished elements: once to count and check them
// (DxfRead), once more to make them (DxfBuild).
//
// Writing: the elements go out through dxflib's writer into a buffer, and the
// buffer into the file, so that a failed export leaves an old file whole.
#include "exchange/dxf_file.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/fileio.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double DegreesPerRadian = 180.0 / Pi;
constexpr double MmPerInch = 25.4;

// Limits that keep a damaged or hostile file from taking the machine.
constexpr size_t MaxElements = 4000000;        // elements one import may make
constexpr long long MaxVertexCount = 1000000;  // vertices, knots or control points dxflib allocates for
constexpr int MaxInsertDepth = 16;             // blocks inside blocks
constexpr long long MaxArrayCells = 10000;     // columns times rows of one insert
constexpr double MaxCoordinate = 1e15;         // beyond this a number is taken as damage
constexpr int MaxGroupCode = 1071;

// Our own extended data: the model's values that DXF cannot hold exactly.
constexpr char AppName[] = "DRAFTWRIGHT";
constexpr int XDataApp = 1001;
constexpr int XDataReal = 1040;
constexpr int XDataInt = 1070;

constexpr char DefaultFace[] = "Arial";
constexpr double DefaultTextSize = 2.5;  // DXF's $TEXTSIZE when a file gives none
constexpr COLORREF Black = 0;

// The AutoCAD colour index table, as 0xRRGGBB. Index 7 is drawn black on the
// white background.
constexpr uint32_t AciColors[256] = {
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0, 0xFF0000,
    0xFF7F7F, 0xA50000, 0xA55252, 0x7F0000, 0x7F3F3F, 0x4C0000, 0x4C2626, 0x260000, 0x261313, 0xFF3F00, 0xFF9F7F,
    0xA52900, 0xA56752, 0x7F1F00, 0x7F4F3F, 0x4C1300, 0x4C2F26, 0x260900, 0x261713, 0xFF7F00, 0xFFBF7F, 0xA55200,
    0xA57C52, 0x7F3F00, 0x7F5F3F, 0x4C2600, 0x4C3926, 0x261300, 0x261C13, 0xFFBF00, 0xFFDF7F, 0xA57C00, 0xA59152,
    0x7F5F00, 0x7F6F3F, 0x4C3900, 0x4C4226, 0x261C00, 0x262113, 0xFFFF00, 0xFFFF7F, 0xA5A500, 0xA5A552, 0x7F7F00,
    0x7F7F3F, 0x4C4C00, 0x4C4C26, 0x262600, 0x262613, 0xBFFF00, 0xDFFF7F, 0x7CA500, 0x91A552, 0x5F7F00, 0x6F7F3F,
    0x394C00, 0x424C26, 0x1C2600, 0x212613, 0x7FFF00, 0xBFFF7F, 0x52A500, 0x7CA552, 0x3F7F00, 0x5F7F3F, 0x264C00,
    0x394C26, 0x132600, 0x1C2613, 0x3FFF00, 0x9FFF7F, 0x29A500, 0x67A552, 0x1F7F00, 0x4F7F3F, 0x134C00, 0x2F4C26,
    0x092600, 0x172613, 0x00FF00, 0x7FFF7F, 0x00A500, 0x52A552, 0x007F00, 0x3F7F3F, 0x004C00, 0x264C26, 0x002600,
    0x132613, 0x00FF3F, 0x7FFF9F, 0x00A529, 0x52A567, 0x007F1F, 0x3F7F4F, 0x004C13, 0x264C2F, 0x002609, 0x132617,
    0x00FF7F, 0x7FFFBF, 0x00A552, 0x52A57C, 0x007F3F, 0x3F7F5F, 0x004C26, 0x264C39, 0x002613, 0x13261C, 0x00FFBF,
    0x7FFFDF, 0x00A57C, 0x52A591, 0x007F5F, 0x3F7F6F, 0x004C39, 0x264C42, 0x00261C, 0x132621, 0x00FFFF, 0x7FFFFF,
    0x00A5A5, 0x52A5A5, 0x007F7F, 0x3F7F7F, 0x004C4C, 0x264C4C, 0x002626, 0x132626, 0x00BFFF, 0x7FDFFF, 0x007CA5,
    0x5291A5, 0x005F7F, 0x3F6F7F, 0x00394C, 0x26424C, 0x001C26, 0x132126, 0x007FFF, 0x7FBFFF, 0x0052A5, 0x527CA5,
    0x003F7F, 0x3F5F7F, 0x00264C, 0x26394C, 0x001326, 0x131C26, 0x003FFF, 0x7F9FFF, 0x0029A5, 0x5267A5, 0x001F7F,
    0x3F4F7F, 0x00134C, 0x262F4C, 0x000926, 0x131726, 0x0000FF, 0x7F7FFF, 0x0000A5, 0x5252A5, 0x00007F, 0x3F3F7F,
    0x00004C, 0x26264C, 0x000026, 0x131326, 0x3F00FF, 0x9F7FFF, 0x2900A5, 0x6752A5, 0x1F007F, 0x4F3F7F, 0x13004C,
    0x2F264C, 0x090026, 0x171326, 0x7F00FF, 0xBF7FFF, 0x5200A5, 0x7C52A5, 0x3F007F, 0x5F3F7F, 0x26004C, 0x39264C,
    0x130026, 0x1C1326, 0xBF00FF, 0xDF7FFF, 0x7C00A5, 0x9152A5, 0x5F007F, 0x6F3F7F, 0x39004C, 0x42264C, 0x1C0026,
    0x211326, 0xFF00FF, 0xFF7FFF, 0xA500A5, 0xA552A5, 0x7F007F, 0x7F3F7F, 0x4C004C, 0x4C264C, 0x260026, 0x261326,
    0xFF00BF, 0xFF7FDF, 0xA5007C, 0xA55291, 0x7F005F, 0x7F3F6F, 0x4C0039, 0x4C2642, 0x26001C, 0x261321, 0xFF007F,
    0xFF7FBF, 0xA50052, 0xA5527C, 0x7F003F, 0x7F3F5F, 0x4C0026, 0x4C2639, 0x260013, 0x26131C, 0xFF003F, 0xFF7F9F,
    0xA50029, 0xA55267, 0x7F001F, 0x7F3F4F, 0x4C0013, 0x4C262F, 0x260009, 0x261317, 0x333333, 0x505050, 0x696969,
    0x828282, 0xBEBEBE, 0xFFFFFF,
};
constexpr int AciByBlock = 0;
constexpr int AciForeground = 7;
constexpr int AciByLayer = 256;

constexpr int WeightByLayer = -1;
constexpr int WeightByBlock = -2;
// The lineweights DXF allows, in hundredths of a millimetre.
constexpr int LineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                               53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// Text alignment flags of the platform.
constexpr unsigned int TaLeft = 0, TaRight = 2, TaCenter = 6;
constexpr unsigned int TaTop = 0, TaBottom = 8, TaBaseline = 24;

COLORREF FromRgb24(uint32_t rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }
uint32_t ToRgb24(COLORREF color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

COLORREF AciColor(int index) {
  index = std::abs(index);
  if (index == AciForeground || index < 1 || index > 255) return Black;
  return FromRgb24(AciColors[index]);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool Usable(double v) { return std::isfinite(v) && std::fabs(v) <= MaxCoordinate; }

// ---------------------------------------------------------------------------
// What a file holds

// Colour, line type, lineweight and layer of an entity as the file gives
// them: indexes into the content's tables, BYLAYER and BYBLOCK unresolved.
struct Look {
  int16_t aci = AciByLayer;
  int16_t weight = WeightByLayer;
  int32_t rgb = -1;       // true colour 0xRRGGBB, or -1
  uint16_t lineType = 0;  // index into Content::lineTypes
  uint16_t layer = 0;     // index into Content::layers
};

// Skipped: an entity this program cannot draw, counted when it would be.
enum class Kind : uint8_t { Line, Arc, Circle, Point, Text, Insert, Skipped };

struct Shape {
  Kind kind;
  bool exact = false;  // exactValue/exactInt hold the model's own values
  uint16_t just = 0;   // text justification flags
  int16_t exactInt = 0;
  Look look;
  // Line: x1 y1 x2 y2. Arc: cx cy r start end. Circle: cx cy r. Point: x y.
  // Text: x y height angle. Insert: x y scale-x scale-y rotation.
  double v[5] = {};
  double exactValue[3] = {};
  uint32_t ref = 0;  // text: index into texts; insert: into inserts; skipped: into skippedNames
};

struct TextShape {
  std::string text;
  uint16_t style = 0;
};

struct InsertShape {
  std::string block;  // upper case
  int cols = 1, rows = 1;
  double colSpacing = 0.0, rowSpacing = 0.0;
};

struct Block {
  std::string name;
  double baseX = 0.0, baseY = 0.0;
  std::vector<Shape> shapes;
};

struct Layer {
  bool hidden = false;  // frozen or off
  Look look;            // its colour, line type and lineweight
};

struct Style {
  std::string face = DefaultFace;
  double fixedHeight = 0.0;
};

// One element as the expansion hands it out, in world units (a text's
// height in plot inches).
struct Placed {
  Kind kind;
  COLORREF color;
  int lineType;
  double width;
  double v[5];
  const TextShape* text;
  unsigned int just;
  double orient;
  int pointType;
  double pointSize;
  bool systemFont;
};

}  // namespace

struct DxfImport::Content {
  DxfSettings settings;
  std::vector<Shape> model;
  std::vector<Block> blocks;
  std::map<std::string, uint32_t> blockIndex;
  std::vector<TextShape> texts;
  std::vector<InsertShape> inserts;
  std::vector<std::string> skippedNames;
  std::vector<std::string> lineTypes{"BYLAYER", "BYBLOCK"};
  std::map<std::string, uint16_t> lineTypeIndex{{"BYLAYER", 0}, {"BYBLOCK", 1}};
  std::vector<Layer> layers{Layer{}};
  std::map<std::string, uint16_t> layerIndex{{"0", 0}};
  std::vector<Style> styles{Style{}};
  std::map<std::string, uint16_t> styleIndex{{"STANDARD", 0}};
  int pointMode = 0;
  double pointSize = 0.0;
  double textSize = DefaultTextSize;
  bool utf8 = false;  // AutoCAD 2007 and later write UTF-8

  // Filled by the checking pass.
  size_t elementCount = 0;
  size_t textCount = 0;
  std::map<std::string, size_t> skipped;
  std::vector<std::string> selfReferencing;  // blocks cut at the depth limit
  std::vector<std::string> faces;            // font faces in the order they are numbered
  double extents[4] = {0, 0, 0, 0};
  bool hasExtents = false;
};

DxfSettings DxfCurrentSettings() {
  DxfSettings s;
  s.plotScale = PlotScale;
  s.pointType = PointType;
  s.pointSize = PointSize;
  return s;
}

DxfImport::DxfImport() : content(std::make_unique<Content>()) {}
DxfImport::~DxfImport() = default;

namespace {

using Content = DxfImport::Content;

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
    c.layers.back().hidden = key == "DEFPOINTS";
  }
  return it->second;
}

// The model's line type for a DXF line type name.
int LineTypeFromName(const std::string& name) {
  if (StartsWith(name, "DASHDOT") || StartsWith(name, "CENTER")) return 3;
  if (StartsWith(name, "DASHED") || StartsWith(name, "HIDDEN")) return 1;
  if (StartsWith(name, "DOT")) return 2;
  if (StartsWith(name, "DIVIDE")) return 4;
  return 0;
}

constexpr const char* LineTypeNames[] = {"CONTINUOUS", "DASHED", "DOT", "DASHDOT", "DIVIDE"};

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

// ---- Text ----

// Appends code point cp as one byte of the program's Latin-1 text.
void AppendCodePoint(std::string& out, uint32_t cp) { out += cp <= 0xFF ? static_cast<char>(cp) : '?'; }

std::string FromUtf8(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const auto b = static_cast<unsigned char>(in[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= in.size() + (extra == 0)) {
      out += '?';
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(in[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    AppendCodePoint(out, ok ? cp : '?');
    i += ok ? extra + 1 : 1;
  }
  return out;
}

// Replaces \U+XXXX escapes with their character.
std::string DecodeUnicodeEscapes(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in.compare(i, 3, "\\U+") == 0 && i + 7 <= in.size()) {
      uint32_t cp = 0;
      auto [end, ec] = std::from_chars(in.data() + i + 3, in.data() + i + 7, cp, 16);
      if (ec == std::errc() && end == in.data() + i + 7) {
        AppendCodePoint(out, cp);
        i += 6;
        continue;
      }
    }
    out += in[i];
  }
  return out;
}

// A TEXT's special codes: %%d degree, %%p plus-minus, %%c diameter, %%%
// percent, %%nnn a character by number; %%u and %%o (underline, overline)
// have no form here and go.
std::string PlainText(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in.compare(i, 2, "%%") != 0 || i + 2 >= in.size()) {
      out += in[i];
      continue;
    }
    const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i + 2])));
    i += 2;
    switch (code) {
      case 'd': out += '\xB0'; break;
      case 'p': out += '\xB1'; break;
      case 'c': out += '\xD8'; break;
      case '%': out += '%'; break;
      case 'u':
      case 'o': break;
      default:
        if (std::isdigit(static_cast<unsigned char>(code))) {
          int value = 0, digits = 0;
          while (digits < 3 && i < in.size() && std::isdigit(static_cast<unsigned char>(in[i]))) {
            value = value * 10 + (in[i++] - '0');
            ++digits;
          }
          --i;
          AppendCodePoint(out, static_cast<uint32_t>(value));
        } else {
          out += "%%";
          out += in[i];
        }
    }
  }
  return out;
}

// An MTEXT's lines without its formatting: \P and line ends break lines;
// \X; codes with an argument, the toggles, braces and stacking go.
std::vector<std::string> MTextLines(const std::string& in) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '\n') {
      lines.emplace_back();
    } else if (c == '{' || c == '}' || c == '\r') {
      // grouping only
    } else if (c == '\\' && i + 1 < in.size()) {
      const char code = in[++i];
      switch (code) {
        case 'P': lines.emplace_back(); break;
        case '\\':
        case '{':
        case '}': lines.back() += code; break;
        case '~': lines.back() += ' '; break;
        case 'A':
        case 'C':
        case 'c':
        case 'f':
        case 'F':
        case 'H':
        case 'Q':
        case 'T':
        case 'W':
        case 'p':
          while (i < in.size() && in[i] != ';') ++i;
          break;
        case 'S':  // stacked fraction a^b; or a/b; or a#b;
          ++i;
          while (i < in.size() && in[i] != ';') {
            lines.back() += (in[i] == '^' || in[i] == '#') ? '/' : in[i];
            ++i;
          }
          break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k': break;
        default: lines.back() += '\\'; lines.back() += code;
      }
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// ---------------------------------------------------------------------------
// Reading

constexpr char InvalidName[] = "with unusable numbers";

enum class ReadResult { Ok, NotDxf, Binary, Truncated, TooLarge };

// Receives dxflib's entities and tables and keeps them as shapes.
class Reader : public DL_CreationAdapter {
 public:
  explicit Reader(Content& content) : c(content) {}

  // Looks at each group pair before dxflib takes it. False when reading
  // must stop: the pair is not DXF, or a count dxflib would allocate for is
  // too large (and has been replaced by 0 so that it does not).
  bool processPair(unsigned int code, std::string& value);
  ReadResult result = ReadResult::Ok;
  bool sawSection = false, sawEof = false;

  void addLayer(const DL_LayerData& data) override {
    Layer& layer = c.layers[LayerIndex(c, data.name)];
    const DL_Attributes& a = attributes;
    layer.hidden = layer.hidden || (data.flags & 1) || data.off || a.getColor() < 0;
    layer.look.aci = static_cast<int16_t>(std::clamp(std::abs(a.getColor()), 1, 255));
    layer.look.rgb = a.getColor24();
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
    // Paper space is not drawn; a block defined twice keeps its first shapes.
    if (StartsWith(key, "*PAPER_SPACE") || c.blockIndex.count(key)) {
      target = &discard;
      return;
    }
    c.blockIndex[key] = static_cast<uint32_t>(c.blocks.size());
    c.blocks.push_back(Block{key, data.bpx, data.bpy, {}});
    target = &c.blocks.back().shapes;
    inBlock = true;
  }

  void endBlock() override {
    target = &c.model;
    inBlock = false;
    discard.clear();
  }

  void setVariableString(const std::string& key, const std::string& value, int) override {
    if (key == "$ACADVER") c.utf8 = value >= "AC1021";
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

  void addEllipse(const DL_EllipseData& d) override {
    // Lines within a thousandth of the major radius: the chord of a step
    // of 0.089 radians sags by at most 0.001 of the radius.
    constexpr double Step = 0.0894;
    double sweep = d.angle2 - d.angle1;
    if (!std::isfinite(sweep)) sweep = 0;
    while (sweep <= 0) sweep += 2 * Pi;
    sweep = std::min(sweep, 2 * Pi);
    const int n = std::max(2, static_cast<int>(std::ceil(sweep / Step)));
    const double mirror = Mirrored() ? -1.0 : 1.0;
    auto at = [&](double t, double* x, double* y) {
      *x = mirror * (d.cx + std::cos(t) * d.mx - std::sin(t) * d.ratio * d.my);
      *y = d.cy + std::cos(t) * d.my + std::sin(t) * d.ratio * d.mx;
    };
    double x0, y0;
    at(d.angle1, &x0, &y0);
    for (int i = 1; i <= n; ++i) {
      double x1, y1;
      at(d.angle1 + sweep * i / n, &x1, &y1);
      AddSegment(x0, y0, x1, y1, 0.0);
      x0 = x1;
      y0 = y1;
    }
  }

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
    // Left on the base line, aligned and fitted texts start at the insertion
    // point; every other alignment places the alignment point.
    const bool atInsertion =
        (d.hJustification == 0 && d.vJustification == 0) || d.hJustification == 3 || d.hJustification == 5;
    const double x = atInsertion ? d.ipx : d.apx, y = atInsertion ? d.ipy : d.apy;
    unsigned int just = d.hJustification == 1 || d.hJustification == 4 ? TaCenter
                        : d.hJustification == 2                        ? TaRight
                                                                       : TaLeft;
    just |= d.vJustification == 1 ? TaBottom : d.vJustification == 3 ? TaTop : TaBaseline;
    AddText(Mirrored() ? -x : x, y, d.height, d.angle, just, d.style, PlainText(Decode(d.text)));
  }

  void addAttribute(const DL_AttributeData& d) override {
    if (finished.flags & 1) return;  // invisible
    addText(d);
  }

  void addMTextChunk(const std::string& text) override { mtextChunks += text; }

  void addMText(const DL_MTextData& d) override {
    const std::vector<std::string> lines = MTextLines(Decode(mtextChunks + d.text));
    const double angle = (d.dirx != 0 || d.diry != 0) ? std::atan2(d.diry, d.dirx) : d.angle;
    const int column = (std::clamp(d.attachmentPoint, 1, 9) - 1) % 3;
    const int row = (std::clamp(d.attachmentPoint, 1, 9) - 1) / 3;
    unsigned int just = column == 0 ? TaLeft : column == 1 ? TaCenter : TaRight;
    just |= row == 0 ? TaTop : row == 1 ? TaBaseline : TaBottom;
    const double height = d.height > 0 ? d.height : c.textSize;
    const double spacing = height * 5.0 / 3.0 * (d.lineSpacingFactor > 0 ? d.lineSpacingFactor : 1.0);
    // The block of lines hangs from, is centred on or stands on the point.
    const double first = row == 0 ? 0.0 : row == 1 ? (lines.size() - 1) / 2.0 : static_cast<double>(lines.size() - 1);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      const double down = (static_cast<double>(i) - first) * spacing;
      const double x = d.ipx + down * std::sin(angle), y = d.ipy - down * std::cos(angle);
      AddText(Mirrored() ? -x : x, y, height, angle, just, d.style, lines[i]);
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
    if (static_cast<long long>(insert.cols) * insert.rows > MaxArrayCells) insert.cols = insert.rows = 1;
    insert.colSpacing = d.colSp;
    insert.rowSpacing = d.rowSp;
    c.inserts.push_back(insert);
    Add(s);
  }

  // A dimension is drawn by its block, which holds the lines, arrows and
  // text in world coordinates.
  void AddDimension() {
    if (finished.dimensionBlock.empty()) {
      ++c.skipped["DIMENSION"];
      return;
    }
    Shape s = Make(Kind::Insert);
    s.v[2] = s.v[3] = 1.0;
    s.ref = static_cast<uint32_t>(c.inserts.size());
    c.inserts.push_back(InsertShape{Upper(finished.dimensionBlock)});
    Add(s);
  }
  void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { AddDimension(); }
  void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { AddDimension(); }
  void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { AddDimension(); }
  void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { AddDimension(); }
  void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override { AddDimension(); }
  void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { AddDimension(); }
  void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { AddDimension(); }

 private:
  struct Vertex {
    double x, y, bulge;
  };
  // What the pairs of an entity told beyond dxflib's data: kept for the
  // entity being read, and handed on to the one dxflib is adding.
  struct Raw {
    std::string dimensionBlock;
    int flags = 0;
    bool damaged = false;  // a number that cannot be used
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
  bool ownData = false, acadData = false, hasInt = false;
  int realCount = 0;
  double reals[3] = {};
  int16_t ints = 0;
  std::string familyName;
  std::string mtextChunks;
  std::vector<Vertex> polyline;
  bool polylineClosed = false, polylineSkipped = false, polylineMirrored = false, polylineDamaged = false;
  DL_Attributes polylineAttributes;

  // Arcs, circles, texts, inserts and polylines are given in a plane whose
  // normal is the extrusion; one pointing down mirrors x.
  bool Mirrored() { return extrusion->getDirection()[2] < 0; }

  std::string Decode(const std::string& text) const { return DecodeUnicodeEscapes(c.utf8 ? FromUtf8(text) : text); }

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

  void Add(const Shape& s) {
    if (!inBlock && attributes.isInPaperSpace()) return;
    if (finished.damaged) {
      ++c.skipped[InvalidName];
      finished.damaged = false;  // one entity, counted once
      return;
    }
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
  static const char* const names[] = {"LINE",       "ARC",      "CIRCLE", "POINT",  "TEXT",   "MTEXT",
                                      "LWPOLYLINE", "POLYLINE", "VERTEX", "SEQEND", "INSERT", "DIMENSION",
                                      "ELLIPSE",    "ATTRIB",   "ATTDEF", "BLOCK",  "ENDBLK", "VIEWPORT"};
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
    entity = Upper(value);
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
  if (code == 2 && sectionName) {
    section = Upper(value);
    sectionName = false;
  }
  if (code == 2 && entity == "DIMENSION") current.dimensionBlock = value;
  if (code == 70) current.flags = std::atoi(value.c_str());
  if (IsRealCode(code) && RealUnusable(value)) current.damaged = true;
  if (IsAllocationCount(entity, code) && CountTooLarge(value)) {
    value = "0";
    result = ReadResult::TooLarge;
    return false;
  }
  return true;
}

// Lets dxflib read the file pair by pair; the reader looks at each pair
// first for what dxflib does not report (the section, the entity's name, a
// dimension's block, damaged numbers) or must not be given.
ReadResult ReadPairs(FILE* file, Content& content) {
  static const char BinarySentinel[] = "AutoCAD Binary DXF";
  char start[sizeof BinarySentinel - 1];
  if (std::fread(start, 1, sizeof start, file) == sizeof start && std::memcmp(start, BinarySentinel, sizeof start) == 0)
    return ReadResult::Binary;
  std::rewind(file);

  Reader reader(content);
  DL_Dxf dxf;
  std::istringstream nothing;
  dxf.in(nothing, &reader);  // sets dxflib's reading state up for readDxfGroups
  while (!reader.stop && !reader.sawEof && dxf.readDxfGroups(file, &reader)) {}
  if (reader.result != ReadResult::Ok) return reader.result;
  if (!reader.sawSection) return ReadResult::NotDxf;
  return reader.sawEof ? ReadResult::Ok : ReadResult::Truncated;
}

// ---------------------------------------------------------------------------
// Expanding

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  void Apply(double x, double y, double* ox, double* oy) const {
    *ox = a * x + c * y + e;
    *oy = b * x + d * y + f;
  }
  Affine Then(const Affine& outer) const {  // outer after this
    Affine r;
    r.a = outer.a * a + outer.c * b;
    r.b = outer.b * a + outer.d * b;
    r.c = outer.a * c + outer.c * d;
    r.d = outer.b * c + outer.d * d;
    r.e = outer.a * e + outer.c * f + outer.e;
    r.f = outer.b * e + outer.d * f + outer.f;
    return r;
  }
  double Determinant() const { return a * d - b * c; }
  // A rotation with one scale for both axes, maybe mirrored.
  bool Similar() const {
    const double s1 = std::hypot(a, b), s2 = std::hypot(c, d);
    return std::fabs(s1 - s2) <= 1e-9 * std::max(s1, s2) && std::fabs(a * c + b * d) <= 1e-9 * s1 * s2;
  }
};

// What BYBLOCK means inside an insert, and the layer its layer-0 shapes take.
struct Frame {
  Affine transform;
  COLORREF color = Black;
  int lineType = 0;
  int weight = 0;
  uint16_t layer = 0;
  int depth = 0;
};

template <typename Sink>
class Expander {
 public:
  Expander(const Content& content, Sink& sink) : c(content), out(sink) {}

  // False when the sink refused an element (too many, or out of store).
  bool Run() {
    Frame top;
    active.assign(c.blocks.size(), 0);
    return Walk(c.model, top);
  }

 private:
  const Content& c;
  Sink& out;
  std::vector<int> active;  // how deep each block is being expanded now

  uint16_t EffectiveLayer(const Shape& s, const Frame& f) const {
    return s.look.layer == 0 && f.depth > 0 ? f.layer : s.look.layer;
  }

  COLORREF Color(const Look& look, const Layer& layer, const Frame& f) const {
    if (look.rgb >= 0) return FromRgb24(static_cast<uint32_t>(look.rgb));
    if (look.aci == AciByLayer) return layer.look.rgb >= 0 ? FromRgb24(layer.look.rgb) : AciColor(layer.look.aci);
    if (look.aci == AciByBlock) return f.color;
    return AciColor(look.aci);
  }

  int LineType(const Look& look, const Layer& layer, const Frame& f) const {
    if (look.lineType == 0) return LineTypeFromName(c.lineTypes[layer.look.lineType]);
    if (look.lineType == 1) return f.lineType;
    return LineTypeFromName(c.lineTypes[look.lineType]);
  }

  int Weight(const Look& look, const Layer& layer, const Frame& f) const {
    int w = look.weight;
    if (w == WeightByLayer) w = layer.look.weight;
    if (w == WeightByBlock) w = f.weight;
    return std::max(w, 0);
  }

  double Width(int weight) const { return weight / 100.0 / MmPerInch * c.settings.plotScale; }

  bool Walk(const std::vector<Shape>& shapes, const Frame& f) {
    for (const Shape& s : shapes) {
      const uint16_t layerNumber = EffectiveLayer(s, f);
      const Layer& layer = c.layers[layerNumber];
      if (layer.hidden) continue;
      const COLORREF color = Color(s.look, layer, f);
      const int lineType = LineType(s.look, layer, f);
      const int weight = Weight(s.look, layer, f);
      if (s.kind == Kind::Skipped) {
        out.Skip(c.skippedNames[s.ref]);
        continue;
      }
      if (s.kind == Kind::Insert) {
        Frame inner;
        inner.color = color;
        inner.lineType = lineType;
        inner.weight = weight;
        inner.layer = layerNumber;
        inner.depth = f.depth + 1;
        if (!Insert(s, f, inner)) return false;
        continue;
      }
      // A width below nothing, from damaged extended data, is the thinnest.
      const double width = s.exact && s.kind != Kind::Point ? std::max(0.0, s.exactValue[0]) : Width(weight);
      if (!Place(s, f.transform, f.depth == 0, color, lineType, width)) return false;
    }
    return true;
  }

  bool Insert(const Shape& s, const Frame& outer, Frame& inner) {
    const InsertShape& insert = c.inserts[s.ref];
    const auto it = c.blockIndex.find(insert.block);
    if (it == c.blockIndex.end()) return true;
    const Block& block = c.blocks[it->second];
    if (inner.depth > MaxInsertDepth) {
      if (active[it->second] > 0) out.SelfReference(block.name);
      return true;
    }
    const double cs = std::cos(s.v[4]), sn = std::sin(s.v[4]);
    for (int row = 0; row < insert.rows; ++row) {
      for (int col = 0; col < insert.cols; ++col) {
        const double ox = col * insert.colSpacing, oy = row * insert.rowSpacing;
        Affine place;  // base point to the origin, scale, turn, move
        place.a = cs * s.v[2];
        place.b = sn * s.v[2];
        place.c = -sn * s.v[3];
        place.d = cs * s.v[3];
        place.e = s.v[0] + cs * ox - sn * oy - (place.a * block.baseX + place.c * block.baseY);
        place.f = s.v[1] + sn * ox + cs * oy - (place.b * block.baseX + place.d * block.baseY);
        inner.transform = place.Then(outer.transform);
        ++active[it->second];
        const bool ok = Walk(block.shapes, inner);
        --active[it->second];
        if (!ok) return false;
      }
    }
    return true;
  }

  // top: the shape is the file's own, not a block's, and so is placed as it
  // stands, with the exact values it carries.
  bool Place(const Shape& s, const Affine& t, bool top, COLORREF color, int lineType, double width) {
    Placed e{};
    e.kind = s.kind;
    e.color = color;
    e.lineType = lineType;
    e.width = width;
    switch (s.kind) {
      case Kind::Line:
        t.Apply(s.v[0], s.v[1], &e.v[0], &e.v[1]);
        t.Apply(s.v[2], s.v[3], &e.v[2], &e.v[3]);
        return out.Put(e);
      case Kind::Point:
        t.Apply(s.v[0], s.v[1], &e.v[0], &e.v[1]);
        e.pointType = s.exact ? s.exactInt : PointTypeFromMode(c.pointMode);
        e.pointSize = s.exact ? s.exactValue[0] : c.pointSize > 0 ? c.pointSize : c.settings.pointSize;
        return out.Put(e);
      case Kind::Arc:
      case Kind::Circle: return PlaceCurve(s, t, top, e);
      case Kind::Text: return PlaceText(s, t, top, e);
      case Kind::Insert:
      case Kind::Skipped: return true;
    }
    return true;
  }

  static int PointTypeFromMode(int mode) {
    if (mode & 64) return 4;
    if (mode & 32) return 3;
    return (mode & 7) == 3 ? 2 : 1;
  }

  bool PlaceCurve(const Shape& s, const Affine& t, bool top, Placed& e) {
    const bool circle = s.kind == Kind::Circle;
    double start = circle ? 0.0 : s.v[3], end = circle ? 2 * Pi : s.v[4];
    if (!t.Similar()) return Tessellate(s, t, e, start, end);
    const double scale = std::hypot(t.a, t.b), turn = std::atan2(t.b, t.a);
    t.Apply(s.v[0], s.v[1], &e.v[0], &e.v[1]);
    e.v[2] = s.v[2] * scale;
    if (circle) return out.Put(e);
    if (top && s.exact) {
      e.v[3] = s.exactValue[1];
      e.v[4] = s.exactValue[2];
      return out.Put(e);
    }
    if (t.Determinant() < 0) {
      const double s0 = start;
      start = turn - end;
      end = turn - s0;
    } else {
      start += turn;
      end += turn;
    }
    e.v[3] = start;
    e.v[4] = end;
    return out.Put(e);
  }

  // A circle or arc under unequal scales is an ellipse: lines within a
  // thousandth of its size.
  bool Tessellate(const Shape& s, const Affine& t, Placed& e, double start, double end) {
    constexpr double Step = 0.0894;
    double sweep = end - start;
    if (!std::isfinite(sweep)) sweep = 0;
    while (sweep <= 0) sweep += 2 * Pi;
    const int n = std::max(2, static_cast<int>(std::ceil(std::min(sweep, 2 * Pi) / Step)));
    double x0, y0;
    t.Apply(s.v[0] + s.v[2] * std::cos(start), s.v[1] + s.v[2] * std::sin(start), &x0, &y0);
    e.kind = Kind::Line;
    for (int i = 1; i <= n; ++i) {
      const double a = start + sweep * i / n;
      double x1, y1;
      t.Apply(s.v[0] + s.v[2] * std::cos(a), s.v[1] + s.v[2] * std::sin(a), &x1, &y1);
      e.v[0] = x0;
      e.v[1] = y0;
      e.v[2] = x1;
      e.v[3] = y1;
      if (!out.Put(e)) return false;
      x0 = x1;
      y0 = y1;
    }
    return true;
  }

  bool PlaceText(const Shape& s, const Affine& t, bool top, Placed& e) {
    t.Apply(s.v[0], s.v[1], &e.v[0], &e.v[1]);
    double dx, dy;  // the base line's direction, turned with the block
    const double ca = std::cos(s.v[3]), sa = std::sin(s.v[3]);
    dx = t.a * ca + t.c * sa;
    dy = t.b * ca + t.d * sa;
    const double angle = std::atan2(dy, dx);
    const double scale = std::sqrt(std::fabs(t.Determinant()));
    e.text = &c.texts[s.ref];
    e.just = s.just;
    e.systemFont = s.exact && s.exactInt != 0;
    if (s.exact && top) {
      e.v[2] = s.exactValue[0];
      e.orient = s.exactValue[1];
      e.v[3] = s.exactValue[2];
    } else if (s.exact) {
      e.v[2] = s.exactValue[0] * scale;
      e.orient = s.exactValue[1] + (angle - s.v[3]);
      e.v[3] = angle;
    } else {
      e.v[2] = s.v[2] * scale / c.settings.plotScale;
      e.orient = angle;
      e.v[3] = angle;
    }
    return out.Put(e);
  }
};

bool ElementUsable(const Placed& e) {
  int count = 2;
  switch (e.kind) {
    case Kind::Line: count = 4; break;
    case Kind::Circle: count = 3; break;
    case Kind::Arc: count = 5; break;
    case Kind::Text: count = 4; break;
    default: break;
  }
  for (int i = 0; i < count; ++i)
    if (!Usable(e.v[i])) return false;
  if ((e.kind == Kind::Circle || e.kind == Kind::Arc) && !(e.v[2] > 0)) return false;
  if (e.kind == Kind::Text && (!(e.v[2] > 0) || !Usable(e.orient))) return false;
  if (e.kind == Kind::Point && !Usable(e.pointSize)) return false;
  return Usable(e.width);
}

// The checking pass: counts the elements, finds their extents and the fonts
// they use, and stops at the limit.
class Checker {
 public:
  explicit Checker(Content& content) : c(content) {}
  bool tooMany = false;

  bool Put(const Placed& e) {
    if (!ElementUsable(e)) {
      ++c.skipped[InvalidName];
      return true;
    }
    if (c.elementCount == MaxElements) {
      tooMany = true;
      return false;
    }
    ++c.elementCount;
    if (e.kind == Kind::Text) {
      ++c.textCount;
      if (!e.systemFont) FaceNumber(c, c.styles[e.text->style].face);
    }
    Widen(e);
    return true;
  }

  void Skip(const std::string& name) { ++c.skipped[name]; }

  void SelfReference(const std::string& name) {
    if (std::find(c.selfReferencing.begin(), c.selfReferencing.end(), name) == c.selfReferencing.end())
      c.selfReferencing.push_back(name);
  }

  static int FaceNumber(Content& c, const std::string& face) {
    auto it = std::find(c.faces.begin(), c.faces.end(), face);
    if (it != c.faces.end()) return static_cast<int>(it - c.faces.begin());
    c.faces.push_back(face);
    return static_cast<int>(c.faces.size() - 1);
  }

 private:
  Content& c;

  void WidenBy(double x0, double y0, double x1, double y1) {
    if (!c.hasExtents) {
      c.extents[0] = x0, c.extents[1] = y0, c.extents[2] = x1, c.extents[3] = y1;
      c.hasExtents = true;
      return;
    }
    c.extents[0] = std::min(c.extents[0], x0);
    c.extents[1] = std::min(c.extents[1], y0);
    c.extents[2] = std::max(c.extents[2], x1);
    c.extents[3] = std::max(c.extents[3], y1);
  }

  void Widen(const Placed& e) {
    switch (e.kind) {
      case Kind::Line:
        WidenBy(std::min(e.v[0], e.v[2]), std::min(e.v[1], e.v[3]), std::max(e.v[0], e.v[2]), std::max(e.v[1], e.v[3]));
        break;
      case Kind::Arc:
      case Kind::Circle: WidenBy(e.v[0] - e.v[2], e.v[1] - e.v[2], e.v[0] + e.v[2], e.v[1] + e.v[2]); break;
      case Kind::Text: {
        const double h = e.v[2] * c.settings.plotScale;
        WidenBy(e.v[0] - h, e.v[1] - h, e.v[0] + h, e.v[1] + h);
        break;
      }
      default: WidenBy(e.v[0], e.v[1], e.v[0], e.v[1]);
    }
  }
};

// The building pass: makes the elements in the drawing.
class Builder {
 public:
  Builder(const Content& content, Group* into, const int* fontNumbers)
      : c(content), figure(into), fontIndex(fontNumbers) {}

  bool Put(const Placed& e) {
    if (!ElementUsable(e)) return true;
    DwgElement* made = Make(e);
    return made && figure->AddElement(made);
  }
  void Skip(const std::string&) {}
  void SelfReference(const std::string&) {}

 private:
  const Content& c;
  Group* figure;
  const int* fontIndex;  // drawing's font number of each face

  DwgElement* Make(const Placed& e) {
    switch (e.kind) {
      case Kind::Line: return new LineElem(TypeLine, 0, e.color, e.v[0], e.v[1], e.lineType, e.width, e.v[2], e.v[3]);
      case Kind::Arc:
        return new ArcElem(TypeArc, 0, e.color, e.v[0], e.v[1], e.lineType, e.width, e.v[3], e.v[4], e.v[2]);
      case Kind::Circle: return new CircleElem(TypeCircle, 0, e.color, e.v[0], e.v[1], e.lineType, e.width, e.v[2]);
      case Kind::Point: return new PointElem(TypePoint, 0, e.color, e.v[0], e.v[1], e.pointType, e.pointSize);
      case Kind::Text: {
        const int font = e.systemFont ? -1 : fontIndex[FaceOf(e)];
        return new TextElem(TypeText, 0, e.color, e.v[0], e.v[1], font, e.v[2], e.v[3], e.orient, e.just,
                            e.text->text.c_str());
      }
      case Kind::Insert:
      case Kind::Skipped: break;
    }
    return nullptr;
  }

  size_t FaceOf(const Placed& e) const {
    const std::string& face = c.styles[e.text->style].face;
    return static_cast<size_t>(std::find(c.faces.begin(), c.faces.end(), face) - c.faces.begin());
  }
};

void ShowReadError(HWND window, ReadResult result, const char* path) {
  switch (result) {
    case ReadResult::Binary:
      OkMessageBox(window, "%s is a binary DXF file. Save it as an ASCII DXF file to import it.", path);
      break;
    case ReadResult::Truncated: OkMessageBox(window, "The DXF file %s is incomplete.", path); break;
    case ReadResult::TooLarge:
      OkMessageBox(window, "The DXF file %s holds an entity too large to import.", path);
      break;
    default: OkMessageBox(window, "%s is not a DXF file.", path);
  }
}

}  // namespace

int DxfRead(HWND window, const char* path, const DxfSettings& settings, DxfImport* import) {
  Content& c = *import->content;
  c = Content{};
  c.settings = settings;
  if (!(c.settings.plotScale > 0) || !std::isfinite(c.settings.plotScale)) c.settings.plotScale = 100.0;
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    OkMessageBox(window, "Cannot open file %s", path);
    return 0;
  }
  const ReadResult result = ReadPairs(file, c);
  std::fclose(file);
  if (result != ReadResult::Ok) {
    ShowReadError(window, result, path);
    return 0;
  }
  Checker checker(c);
  Expander<Checker>(c, checker).Run();
  if (checker.tooMany) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%zu", MaxElements);
    OkMessageBox(window, "The drawing would have more than %s elements.", limit);
    return 0;
  }
  return 1;
}

size_t DxfElementCount(const DxfImport& import) { return import.content->elementCount; }

int DxfFitsStore(const DxfImport& import, unsigned int blockSize, unsigned int blocks) {
  // Every object as large as the largest element with its node, none split
  // over two blocks; one block more for the groups.
  constexpr size_t PerObject =
      std::max({sizeof(LineElem), sizeof(ArcElem), sizeof(TextElem), sizeof(FontTable)}) + sizeof(Node);
  const size_t perBlock = blockSize / PerObject;
  if (perBlock == 0) return 0;
  const Content& c = *import.content;
  const size_t objects = c.elementCount + c.faces.size();
  return (objects + perBlock - 1) / perBlock + 1 <= blocks;
}

int DxfBuild(const DxfImport& import, Drawing* dwg, int* numFonts) {
  const Content& c = *import.content;
  std::vector<int> fontIndex(c.faces.size());
  for (size_t i = 0; i < c.faces.size(); ++i) {
    LOGFONT font{};
    font.lfWeight = 400;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", c.faces[i].c_str());
    int index = *numFonts;
    const int added = dwg->AddFontTable(&index, &font);
    if (index < 0) return 0;
    if (added) ++*numFonts;
    fontIndex[i] = index;
  }
  Builder builder(c, dwg->GetCurrFigure(), fontIndex.data());
  if (!Expander<Builder>(c, builder).Run()) return 0;
  if (c.hasExtents) {
    // A margin of a twentieth round the extents; a single point gets room.
    double w = c.extents[2] - c.extents[0], h = c.extents[3] - c.extents[1];
    const double margin = std::max({w, h, 1.0}) / 20.0;
    dwg->SetWindow(c.extents[0] - margin, c.extents[1] - margin, c.extents[2] + margin, c.extents[3] + margin);
  }
  return 1;
}

std::string DxfImportSummary(const DxfImport& import) {
  const Content& c = *import.content;
  std::string text = "Imported " + std::to_string(c.elementCount) + (c.elementCount == 1 ? " element." : " elements.");
  if (!c.skipped.empty()) {
    // The most frequent first.
    std::vector<std::pair<std::string, size_t>> list(c.skipped.begin(), c.skipped.end());
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    text += " Skipped:";
    for (size_t i = 0; i < list.size(); ++i)
      text += (i ? ", " : " ") + std::to_string(list[i].second) + " " + list[i].first;
    text += ".";
  }
  for (const std::string& name : c.selfReferencing)
    text += " Block " + name + " refers to itself and was expanded " + std::to_string(MaxInsertDepth) + " levels deep.";
  return text;
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// dxflib's writer, sending its group pairs into a buffer, with reals in the
// shortest form that reads back as the same double.
class BufferWriter : public DL_WriterA {
 public:
  BufferWriter() : DL_WriterA("/dev/null", DL_Codes::AC1015) {}
  std::string text;

  void dxfReal(int gc, double value) const override {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::isfinite(value) ? value : 0.0);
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
  void Pair(int gc, std::string_view value) const {
    char code[8];
    std::snprintf(code, sizeof code, "%3d\n", gc);
    mutableText() += code;
    mutableText() += value;
    mutableText() += '\n';
  }
  std::string& mutableText() const { return const_cast<std::string&>(text); }
};

int NearestAci(COLORREF color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  int best = AciForeground;
  long bestDistance = r * r + g * g + b * b;  // index 7 stands for black here
  for (int i = 1; i <= 255; ++i) {
    if (i == AciForeground) continue;
    const int dr = r - static_cast<int>(AciColors[i] >> 16), dg = g - static_cast<int>((AciColors[i] >> 8) & 0xFF),
              db = b - static_cast<int>(AciColors[i] & 0xFF);
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int NearestLineWeight(double width, double plotScale) {
  const double hundredths = width / plotScale * MmPerInch * 100.0;
  int best = 0;
  for (int w : LineWeights)
    if (std::fabs(w - hundredths) < std::fabs(best - hundredths)) best = w;
  return best;
}

DL_Attributes Attributes(COLORREF color, int lineType, double width, const DxfSettings& s) {
  const char* type = lineType >= 0 && lineType <= 4 ? LineTypeNames[lineType] : LineTypeNames[0];
  DL_Attributes a("0", NearestAci(color), static_cast<int>(ToRgb24(color)),
                  width > 0 ? NearestLineWeight(width, s.plotScale) : 0, type);
  a.setLinetypeScale(1.0);
  return a;
}

// Style table names may not hold these.
std::string StyleName(const char* face) {
  std::string name = face[0] ? face : DefaultFace;
  for (char& ch : name)
    if (std::strchr("<>/\\\":;?*|=,`", ch) || static_cast<unsigned char>(ch) < 0x20) ch = '_';
  return name;
}

// A text's characters as a DXF value: no line ends or other controls.
std::string TextValue(const char* text) {
  std::string value = text;
  for (char& ch : value)
    if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
  return value;
}

// The dash patterns of the five line types, in drawing units at the plot
// scale's size of a quarter inch.
struct Pattern {
  const char* description;
  std::vector<double> dashes;
};
std::vector<Pattern> Patterns(double plotScale) {
  const double u = plotScale / 16.0;
  return {{"Solid line", {}},
          {"Dashed __ __ __", {2 * u, -u}},
          {"Dot . . . .", {0.0, -u}},
          {"Dash dot __ . __ .", {2 * u, -u / 2, 0.0, -u / 2}},
          {"Divide __ . . __", {2 * u, -u / 2, 0.0, -u / 2, 0.0, -u / 2}}};
}

void WriteLineTypes(DL_Dxf& dxf, BufferWriter& dw, const DxfSettings& s) {
  const std::vector<Pattern> patterns = Patterns(s.plotScale);
  dw.tableLinetypes(2 + static_cast<int>(patterns.size()));
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  for (size_t i = 0; i < patterns.size(); ++i) {
    std::vector<double> dashes = patterns[i].dashes;
    double length = 0;
    for (double d : dashes) length += std::fabs(d);
    dxf.writeLinetype(dw, DL_LinetypeData(LineTypeNames[i], patterns[i].description, 0, static_cast<int>(dashes.size()),
                                          length, dashes.empty() ? nullptr : dashes.data()));
  }
  dw.tableEnd();
}

// Model point types as $PDMODE: plus, cross, circle, square.
int PointMode(int pointType) {
  switch (pointType) {
    case 2: return 3;
    case 3: return 32;
    case 4: return 64;
    default: return 2;
  }
}

void WriteHeader(DL_Dxf& dxf, BufferWriter& dw, const DxfSettings& s) {
  dxf.writeHeader(dw);
  dw.dxfString(9, "$PDMODE");
  dw.dxfInt(70, PointMode(s.pointType));
  dw.dxfString(9, "$PDSIZE");
  dw.dxfReal(40, s.pointSize);
  dw.sectionEnd();
}

// The element's exact model values after the entity's own pairs.
void WriteOwnData(BufferWriter& dw, std::initializer_list<double> reals, const int* integer = nullptr) {
  dw.dxfString(XDataApp, AppName);
  for (double r : reals) dw.dxfReal(XDataReal, r);
  if (integer) dw.dxfInt(XDataInt, *integer);
}

constexpr unsigned int HorizontalFlags(unsigned int just) {
  return (just & 6) == 6 ? 1 : (just & 2) ? 2 : 0;  // centre, right, left
}
constexpr unsigned int VerticalFlags(unsigned int just) {
  return (just & 24) == 24 ? 0 : (just & 8) ? 1 : 3;  // baseline, bottom, top
}

struct Exporter {
  DL_Dxf& dxf;
  BufferWriter& dw;
  const DxfSettings& s;
  Drawing* dwg;

  void Write(DwgElement* e) {
    switch (e->GetType()) {
      case TypeLine: {
        auto* l = static_cast<LineElem*>(e);
        const Location &a = l->GetPosition(), &b = l->GetEndPoint();
        dxf.writeLine(dw, DL_LineData(a.GetX(), a.GetY(), 0, b.GetX(), b.GetY(), 0),
                      Attributes(e->GetColor(), l->GetLineType(), l->GetLineWidth(), s));
        WriteOwnData(dw, {l->GetLineWidth()});
        break;
      }
      case TypeArc: {
        auto* a = static_cast<ArcElem*>(e);
        const Location& c = a->GetPosition();
        dxf.writeArc(dw,
                     DL_ArcData(c.GetX(), c.GetY(), 0, a->GetRadius(), a->GetStartAngle() * DegreesPerRadian,
                                a->GetEndAngle() * DegreesPerRadian),
                     Attributes(e->GetColor(), a->GetLineType(), a->GetLineWidth(), s));
        WriteOwnData(dw, {a->GetLineWidth(), a->GetStartAngle(), a->GetEndAngle()});
        break;
      }
      case TypeCircle: {
        auto* c = static_cast<CircleElem*>(e);
        const Location& p = c->GetPosition();
        dxf.writeCircle(dw, DL_CircleData(p.GetX(), p.GetY(), 0, c->GetRadius()),
                        Attributes(e->GetColor(), c->GetLineType(), c->GetLineWidth(), s));
        WriteOwnData(dw, {c->GetLineWidth()});
        break;
      }
      case TypePoint: {
        auto* p = static_cast<PointElem*>(e);
        const Location& at = p->GetPosition();
        dxf.writePoint(dw, DL_PointData(at.GetX(), at.GetY(), 0), Attributes(e->GetColor(), 0, 0, s));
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
    DL_TextData data(p.GetX(), p.GetY(), 0, p.GetX(), p.GetY(), 0, t->GetTextHgt() * s.plotScale, 1.0, 0,
                     static_cast<int>(h), static_cast<int>(v), TextValue(text), StyleOf(t->GetFontIndex()),
                     t->GetTextAngle());
    dxf.writeText(dw, data, Attributes(t->GetColor(), 0, 0, s));
    const int systemFont = t->GetFontIndex() < 0 ? 1 : 0;
    WriteOwnData(dw, {t->GetTextHgt(), t->GetTextOrient(), t->GetTextAngle()}, &systemFont);
  }

  std::string StyleOf(int fontIndex) {
    LOGFONT font;
    if (fontIndex < 0 || !dwg->GetFont(fontIndex, &font)) return "STANDARD";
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
      if (std::find(faces.begin(), faces.end(), name) == faces.end()) faces.push_back(name);
    }
  }
  return faces;
}

void WriteTables(DL_Dxf& dxf, BufferWriter& dw, const DxfSettings& s, const std::vector<std::string>& faces) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  WriteLineTypes(dxf, dw, s);
  dw.tableLayers(1);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", AciForeground, 0, "CONTINUOUS", 1.0));
  dw.tableEnd();
  dw.tableStyle(static_cast<int>(faces.size()) + 1);
  // dxflib writes the font as the style's family name.
  dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 2.5, DefaultFace, ""));
  for (const std::string& face : faces) dxf.writeStyle(dw, DL_StyleData(face, 0, 0.0, 1.0, 0.0, 0, 2.5, face, ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(2);
  dxf.writeAppid(dw, "ACAD");
  dxf.writeAppid(dw, AppName);
  dw.tableEnd();
  dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
  dxf.writeBlockRecord(dw);
  dw.tableEnd();
  dw.sectionEnd();
}

void WriteBlocks(DL_Dxf& dxf, BufferWriter& dw) {
  dw.sectionBlocks();
  for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, name);
  }
  dw.sectionEnd();
}

int WriteFile(const char* path, const std::string& text) {
  HFILE file = FileCreate(path);
  if (file == HFILE_ERROR) return -1;
  for (size_t done = 0; done < text.size();) {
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

int DxfWrite(HWND window, const char* path, Drawing* dwg, const DxfSettings& settings) {
  DxfSettings s = settings;
  if (!(s.plotScale > 0) || !std::isfinite(s.plotScale)) s.plotScale = 100.0;
  DL_Dxf dxf;
  BufferWriter dw;
  WriteHeader(dxf, dw, s);
  WriteTables(dxf, dw, s, Faces(dwg));
  WriteBlocks(dxf, dw);
  dw.sectionEntities();
  Exporter exporter{dxf, dw, s, dwg};
  if (Group* figure = FindGroup(dwg->GetFirstFigure(), "MAIN")) {
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
      if (!e->GetDelete()) exporter.Write(static_cast<DwgElement*>(e));
  }
  dw.sectionEnd();
  dxf.writeObjects(dw);
  dxf.writeObjectsEnd(dw);
  dw.dxfEOF();
  const int written = WriteFile(path, dw.text);
  if (written < 0) OkMessageBox(window, "Cannot create file %s", path);
  if (written == 0) OkMessageBox(window, "Cannot write file %s to disk", path);
  return written == 1;
}
