// The inside of the DXF exchange module, shared by its files; callers use
// exchange/dxf_file.h only.
//
// Reading (dxf_reader.cpp): the file's bytes become group pairs
// (dxf_pairs.cpp: ASCII of any line length, binary DXF, UTF-16), handed to
// dxflib as the ASCII it reads; it turns them into entities (a few it does
// not read are read from their pairs), which are kept as shapes of model
// space, of paper space or of a block, in the block's own coordinates and
// with their colours, line types and layers still unresolved. Splines
// become lines in dxf_spline.cpp, texts are decoded in dxf_text.cpp. Expanding (dxf_blocks.cpp) walks model space,
// places the shapes of each inserted block, resolves the attributes and hands out finished elements: once to count and
// check them (dxf_check.cpp, for DxfRead), once more to make them (dxf_builder.cpp, for DxfBuild).
//
// Writing (dxf_writer.cpp): the elements go out through dxflib's writer into
// a buffer, and the buffer into the file, so that a failed export leaves an
// old file whole.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "exchange/dxf_file.h"
#include "platform/types.h"

namespace dxf_exchange {

constexpr double Pi = std::numbers::pi;
constexpr double DegreesPerRadian = 180.0 / Pi;
constexpr double MmPerInch = 25.4;

// Limits that keep a damaged or hostile file from taking the machine; the
// elements one import may make are as many as the store holds.
constexpr int MaxInsertDepth = 16;  // blocks inside blocks
// Shapes and insert cells one expansion may walk through, whether they make
// an element or not: blocks that insert each other ten times over, sixteen
// deep, would otherwise take the import years. About four times what the
// largest store holds, so that a store full of one-element blocks inserted
// in blocks still imports.
constexpr size_t MaxShapesWalked = 160000000;
constexpr double MaxCoordinate = 1e15;  // beyond this a number is taken as damage

// Our own extended data: the model's values that DXF cannot hold exactly.
constexpr char AppName[] = "DRAFTWRIGHT";
constexpr int XDataApp = 1001;
constexpr int XDataReal = 1040;
constexpr int XDataInt = 1070;

constexpr char DefaultFace[] = "Arial";
constexpr double DefaultTextSize = 2.5;  // DXF's $TEXTSIZE when a file gives none
// A DXF text's height is that of its capitals, ours that of the font's
// cell: the capitals of Arial (Liberation Sans) fill 0.62 of it.
constexpr double CapitalsPerCell = 0.62;
constexpr COLORREF Black = 0;
constexpr COLORREF White = 0xFFFFFF;

// What the import summary calls the entities left out for damaged numbers,
// dimensions without a block that cannot be drawn from their points,
// inserts of a block that the file does not define, and of one that is
// another file's drawing.
constexpr char InvalidName[] = "with unusable numbers";
constexpr char UndrawnDimensionName[] = "DIMENSION without its block";
constexpr char MissingBlockName[] = "INSERT of a missing block";
constexpr char ExternalBlockName[] = "INSERT of an external reference";

constexpr int AciByBlock = 0;
constexpr int AciForeground = 7;
constexpr int AciByLayer = 256;

constexpr int WeightByLayer = -1;
constexpr int WeightByBlock = -2;

inline COLORREF FromRgb24(uint32_t rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }
inline uint32_t ToRgb24(COLORREF color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

// The colour of an AutoCAD colour index, index 7 (and any index that names
// no colour) black on the white background.
COLORREF AciColor(int index);

// The colour index nearest to color, 7 standing for black.
int NearestAci(COLORREF color);

inline bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

inline bool Usable(double v) { return std::isfinite(v) && std::fabs(v) <= MaxCoordinate; }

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
// Outlined: a filled entity, drawn by the shapes after it as its outline
// only, counted as such.
enum class Kind : uint8_t { Line, Arc, Circle, Point, Text, Insert, Skipped, Outlined };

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
  uint32_t ref = 0;  // text: index into texts; insert: into inserts; skipped, outlined: into skippedNames
};

struct TextShape {
  std::string text;
  uint16_t style = 0;
};

struct InsertShape {
  std::string block;  // upper case
  int cols = 1, rows = 1;
  double colSpacing = 0.0, rowSpacing = 0.0;
  // A dimension's own drawing of itself, for when its block is missing:
  // Content::fallbacks from begin to end.
  uint32_t fallbackBegin = 0, fallbackEnd = 0;
  bool dimension = false;
};

struct Block {
  std::string name;
  double baseX = 0.0, baseY = 0.0;
  std::vector<Shape> shapes;
  bool external = false;  // an external reference: its drawing is another file
};

struct Layer {
  std::string name;     // as the file spells it, not yet decoded (empty for "0")
  bool hidden = false;  // frozen or off
  bool locked = false;
  bool noPlot = false;
  Look look;  // its colour, line type and lineweight
};

struct Style {
  std::string face = DefaultFace;
  double fixedHeight = 0.0;
};

}  // namespace dxf_exchange

struct DxfImport::Content {
  DxfSettings settings;
  std::vector<dxf_exchange::Shape> model;
  std::vector<dxf_exchange::Shape> paper;      // paper space, drawn only when model space draws nothing
  std::vector<dxf_exchange::Shape> fallbacks;  // see InsertShape
  std::vector<dxf_exchange::Block> blocks;
  std::map<std::string, uint32_t> blockIndex;
  std::vector<dxf_exchange::TextShape> texts;
  std::vector<dxf_exchange::InsertShape> inserts;
  std::vector<std::string> skippedNames;
  std::vector<std::string> lineTypes{"BYLAYER", "BYBLOCK"};
  std::map<std::string, uint16_t> lineTypeIndex{{"BYLAYER", 0}, {"BYBLOCK", 1}};
  std::vector<dxf_exchange::Layer> layers{dxf_exchange::Layer{}};
  std::map<std::string, uint16_t> layerIndex{{"0", 0}};
  std::vector<dxf_exchange::Style> styles{dxf_exchange::Style{}};
  std::map<std::string, uint16_t> styleIndex{{"STANDARD", 0}};
  int pointMode = 0;
  double pointSize = 0.0;
  double textSize = dxf_exchange::DefaultTextSize;
  bool utf8 = false;              // AutoCAD 2007 and later write UTF-8
  size_t replacedCharacters = 0;  // characters without a Windows-1252 form, now '?'

  // Filled by the checking pass.
  size_t elementCount = 0;
  size_t textCount = 0;
  size_t hiddenCount = 0;       // of the elements, those on hidden layers
  bool fromPaperSpace = false;  // model space drew nothing: the elements are paper space's
  size_t paperEntities = 0;     // the entities of paper space, counted as they are read
  std::map<std::string, size_t> skipped;
  std::map<std::string, size_t> outlined;    // filled entities drawn as their outline only
  std::vector<std::string> selfReferencing;  // blocks cut at the depth limit
  size_t tooDeep = 0;                        // inserts left out below the depth limit, of other blocks
  bool tooMuchWork = false;                  // the expansion stopped at MaxShapesWalked
  size_t elementLimit = 0;                   // what the store holds, less its groups and fonts
  std::vector<std::string> faces;            // font faces in the order they are numbered
  double extents[4] = {0, 0, 0, 0};
  bool hasExtents = false;
};

namespace dxf_exchange {

using Content = DxfImport::Content;

// ---------------------------------------------------------------------------
// Expanding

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
  uint16_t layer;  // index into Content::layers
};

// Takes the elements of an expansion, and hears of the entities it leaves
// out and of the blocks it cuts at the depth limit.
class PlacedSink {
 public:
  virtual ~PlacedSink() = default;
  // False stops the expansion (too many elements, or out of store).
  virtual bool Put(const Placed& element) = 0;
  virtual void Skip(const std::string& /*entityName*/) {}
  virtual void Outline(const std::string& /*entityName*/) {}
  virtual void SelfReference(const std::string& /*blockName*/) {}
  // An insert of a block that does not insert itself, below the depth limit.
  virtual void TooDeep() {}
};

// Hands each element of model space, with the blocks it inserts placed, to
// sink; false when the sink refused one, or when the expansion walked
// through MaxShapesWalked shapes and insert cells (*tooMuchWork is set).
bool Expand(const Content& content, PlacedSink& sink, bool* tooMuchWork = nullptr);

// Whether an element's numbers can be drawn; the others are left out.
bool ElementUsable(const Placed& e);

// The elements a store of blocks of blockSize bytes holds, with the groups
// and the fonts' entries (faces of them) an import makes.
size_t StoreCapacity(unsigned int blockSize, uint64_t blocks, size_t faces);
// The blocks of blockSize bytes a store needs to hold count elements and
// the fonts' entries of faces faces.
uint64_t StoreBlocksFor(unsigned int blockSize, size_t count, size_t faces);

// The checking pass: counts the elements (on past elementLimit, up to what
// the largest store holds), finds their extents and the fonts they use.
// False when there are more than elementLimit or the expansion took too
// much work.
bool Check(Content& content);

}  // namespace dxf_exchange
