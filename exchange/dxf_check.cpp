// The checking pass over an expansion: which elements are usable, how many
// there are, their extents and the fonts they use.
#include <algorithm>

#include "exchange/dxf_content.h"
#include "exchange/dxf_text.h"
#include "model/mem_mgr.h"

namespace dxf_exchange {
namespace {

// Counts the elements, finds their extents and the fonts they use, and
// stops at the limit.
class Checker : public PlacedSink {
 public:
  // Counting goes on past the content's limit, so that the message can say
  // which store would hold the drawing, up to one more than the largest
  // store holds.
  explicit Checker(Content& content)
      : c(content), countLimit(std::max(c.elementLimit, StoreCapacity(StoreMaxBlockSize, StoreMaxBlocks, 0)) + 1) {}
  bool tooMany = false;
  bool tooMuchWork = false;

  bool Put(const Placed& e) override {
    if (!ElementUsable(e)) {
      ++c.skipped[InvalidName];
      return true;
    }
    if (c.elementCount == countLimit) {
      tooMany = true;
      return false;
    }
    ++c.elementCount;
    if (e.kind == Kind::Text) {
      ++c.textCount;
      if (!e.systemFont) FaceNumber(c, c.styles[e.text->style].face);
    }
    // The window opens on what is shown.
    if (c.layers[e.layer].hidden)
      ++c.hiddenCount;
    else
      Widen(e);
    return true;
  }

  void Skip(const std::string& name) override { ++c.skipped[name]; }
  void Outline(const std::string& name) override { ++c.outlined[name]; }

  void TooDeep() override { ++c.tooDeep; }

  void SelfReference(const std::string& name) override {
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
  size_t countLimit;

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

  void WidenByText(const Placed& e) {
    double corners[8];
    TextCorners(e.text->text, e.v[0], e.v[1], e.v[2] * c.settings.plotScale, e.v[3], e.just, corners);
    for (int i = 0; i < 4; ++i) WidenBy(corners[2 * i], corners[2 * i + 1], corners[2 * i], corners[2 * i + 1]);
  }

  void Widen(const Placed& e) {
    switch (e.kind) {
      case Kind::Line:
        WidenBy(std::min(e.v[0], e.v[2]), std::min(e.v[1], e.v[3]), std::max(e.v[0], e.v[2]), std::max(e.v[1], e.v[3]));
        break;
      case Kind::Arc:
      case Kind::Circle: WidenBy(e.v[0] - e.v[2], e.v[1] - e.v[2], e.v[0] + e.v[2], e.v[1] + e.v[2]); break;
      case Kind::Text: WidenByText(e); break;
      default: WidenBy(e.v[0], e.v[1], e.v[0], e.v[1]);
    }
  }
};

}  // namespace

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

// Model space, or paper space when model space draws nothing.
bool Check(Content& content) {
  content.elementLimit = StoreCapacity(content.settings.storeBlockSize, content.settings.storeBlocks, 0);
  Checker checker(content);
  Expand(content, checker, &content.tooMuchWork);
  if (content.tooMuchWork) return false;
  if (content.elementCount == 0 && !content.paper.empty()) {
    content.fromPaperSpace = true;
    content.skipped.clear();
    content.outlined.clear();
    content.selfReferencing.clear();
    content.tooDeep = 0;
    Checker paper(content);
    Expand(content, paper, &content.tooMuchWork);
    if (content.tooMuchWork) return false;
  }
  return content.elementCount <=
         StoreCapacity(content.settings.storeBlockSize, content.settings.storeBlocks, content.faces.size());
}

}  // namespace dxf_exchange
