// Expanding: model space walked, each inserted block's shapes placed where
// the insert puts them, and colours, line types and lineweights resolved
// through layers and BYBLOCK.
#include <algorithm>
#include <cmath>

#include "exchange/dxf_content.h"

namespace dxf_exchange {
namespace {

// The model's line type for a DXF line type name.
int LineTypeFromName(const std::string& name) {
  if (StartsWith(name, "DASHDOT") || StartsWith(name, "CENTER")) return 3;
  if (StartsWith(name, "DASHED") || StartsWith(name, "HIDDEN")) return 1;
  if (StartsWith(name, "DOT")) return 2;
  if (StartsWith(name, "DIVIDE")) return 4;
  return 0;
}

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

class Expander {
 public:
  Expander(const Content& content, PlacedSink& sink) : c(content), out(sink) {}

  bool tooMuchWork = false;

  // False when the sink refused an element (too many, or out of store) or
  // the walk went on too long.
  bool Run() {
    Frame top;
    active.assign(c.blocks.size(), 0);
    const std::vector<Shape>& space = c.fromPaperSpace ? c.paper : c.model;
    return Walk(space.data(), space.data() + space.size(), top);
  }

 private:
  const Content& c;
  PlacedSink& out;
  std::vector<int> active;  // how deep each block is being expanded now
  size_t walked = 0;        // shapes and insert cells, towards MaxShapesWalked

  bool Walked() {
    if (++walked <= MaxShapesWalked) return true;
    tooMuchWork = true;
    return false;
  }

  uint16_t EffectiveLayer(const Shape& s, const Frame& f) const {
    return s.look.layer == 0 && f.depth > 0 ? f.layer : s.look.layer;
  }

  // White, of an index or a true colour, is drawn black on the white
  // paper, as every drafting program shows it on a light background.
  COLORREF Color(const Look& look, const Layer& layer, const Frame& f) const {
    const COLORREF color = FileColor(look, layer, f);
    return color == White ? Black : color;
  }

  COLORREF FileColor(const Look& look, const Layer& layer, const Frame& f) const {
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

  bool Walk(const Shape* begin, const Shape* end, const Frame& f) {
    for (const Shape* shape = begin; shape != end; ++shape) {
      const Shape& s = *shape;
      // An insert counts by its cells.
      if (s.kind != Kind::Insert && !Walked()) return false;
      const uint16_t layerNumber = EffectiveLayer(s, f);
      const Layer& layer = c.layers[layerNumber];
      const COLORREF color = Color(s.look, layer, f);
      const int lineType = LineType(s.look, layer, f);
      const int weight = Weight(s.look, layer, f);
      if (s.kind == Kind::Skipped) {
        out.Skip(c.skippedNames[s.ref]);
        continue;
      }
      if (s.kind == Kind::Outlined) {
        out.Outline(c.skippedNames[s.ref]);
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
      if (!Place(s, f.transform, f.depth == 0, color, lineType, width, layerNumber)) return false;
    }
    return true;
  }

  bool Insert(const Shape& s, const Frame& outer, Frame& inner) {
    const InsertShape& insert = c.inserts[s.ref];
    const auto it = c.blockIndex.find(insert.block);
    if (it == c.blockIndex.end()) return Fallback(insert, outer, inner);
    const Block& block = c.blocks[it->second];
    if (block.external) {
      out.Skip(ExternalBlockName);
      return true;
    }
    if (inner.depth > MaxInsertDepth) {
      if (active[it->second] > 0)
        out.SelfReference(block.name);
      else
        out.TooDeep();
      return true;
    }
    const double cs = std::cos(s.v[4]), sn = std::sin(s.v[4]);
    for (int row = 0; row < insert.rows; ++row) {
      for (int col = 0; col < insert.cols; ++col) {
        if (!Walked()) return false;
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
        const bool ok = Walk(block.shapes.data(), block.shapes.data() + block.shapes.size(), inner);
        --active[it->second];
        if (!ok) return false;
      }
    }
    return true;
  }

  // A dimension without its block draws itself from its definition
  // points, where it could; the others are counted, as are inserts of a
  // block the file does not define.
  bool Fallback(const InsertShape& insert, const Frame& outer, Frame& inner) {
    if (insert.fallbackEnd == insert.fallbackBegin) {
      out.Skip(insert.dimension ? UndrawnDimensionName : MissingBlockName);
      return true;
    }
    inner.transform = outer.transform;
    return Walk(c.fallbacks.data() + insert.fallbackBegin, c.fallbacks.data() + insert.fallbackEnd, inner);
  }

  // top: the shape is the file's own, not a block's, and so is placed as it
  // stands, with the exact values it carries.
  bool Place(const Shape& s, const Affine& t, bool top, COLORREF color, int lineType, double width, uint16_t layer) {
    Placed e{};
    e.kind = s.kind;
    e.layer = layer;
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
      case Kind::Skipped:
      case Kind::Outlined: return true;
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
      e.v[2] = s.v[2] / CapitalsPerCell * scale / c.settings.plotScale;
      e.orient = angle;
      e.v[3] = angle;
    }
    return out.Put(e);
  }
};

}  // namespace

bool Expand(const Content& content, PlacedSink& sink, bool* tooMuchWork) {
  Expander expander(content, sink);
  const bool done = expander.Run();
  if (tooMuchWork) *tooMuchWork = expander.tooMuchWork;
  return done;
}

}  // namespace dxf_exchange
