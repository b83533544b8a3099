// The page of an image export: the drawing's extents with a margin.
#include "exchange/image_page.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/cad_math.h"
#include "model/drawing.h"

namespace {

// A box round what the elements draw on paper.
struct Box {
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
  bool Empty() const { return xmin > xmax; }
  void Add(double x, double y, double grow = 0.0) {
    xmin = std::min(xmin, x - grow);
    ymin = std::min(ymin, y - grow);
    xmax = std::max(xmax, x + grow);
    ymax = std::max(ymax, y + grow);
  }
};

// A text's box without a font to measure it: every character as wide as the
// text is high, which no usual face exceeds, laid out from the insertion
// point as its justification puts it and turned by its angle.
void AddText(Box& box, TextElem* t, double plotScale) {
  char text[String::MaxLength + 2] = "";
  if (!t->GetText() || !t->GetText()->GetString(text) || !text[0]) return;
  const double h = t->GetTextHgt() * plotScale, w = h * static_cast<double>(std::strlen(text));
  const unsigned int just = t->GetTextJust();
  const double x0 = (just & 6) == 6 ? -w / 2 : (just & 2) ? -w : 0.0;
  const double y0 = (just & 24) == 24 ? -h / 2 : (just & 8) ? 0.0 : -h * 1.5;
  const double c = std::cos(t->GetTextAngle()), s = std::sin(t->GetTextAngle());
  const Location& p = t->GetPosition();
  for (double dx : {x0, x0 + w})
    for (double dy : {y0, y0 + 1.5 * h}) box.Add(p.GetX() + dx * c - dy * s, p.GetY() + dx * s + dy * c);
}

void AddElement(Box& box, DwgElement* e, double plotScale) {
  const Location& p = e->GetPosition();
  switch (e->GetType()) {
    case TypeLine: {
      auto* l = static_cast<LineElem*>(e);
      box.Add(p.GetX(), p.GetY(), l->GetLineWidth() / 2);
      box.Add(l->GetEndPoint().GetX(), l->GetEndPoint().GetY(), l->GetLineWidth() / 2);
      break;
    }
    case TypeArc: {
      auto* a = static_cast<ArcElem*>(e);
      double x0, y0, x1, y1;
      ArcExtents(p.GetX(), p.GetY(), a->GetRadius(), a->GetStartAngle(), a->GetEndAngle(), &x0, &y0, &x1, &y1);
      box.Add(x0, y0, a->GetLineWidth() / 2);
      box.Add(x1, y1, a->GetLineWidth() / 2);
      break;
    }
    case TypeCircle: {
      auto* c = static_cast<CircleElem*>(e);
      box.Add(p.GetX(), p.GetY(), c->GetRadius() + c->GetLineWidth() / 2);
      break;
    }
    case TypePoint: box.Add(p.GetX(), p.GetY(), static_cast<PointElem*>(e)->GetPointSize() / 2); break;
    case TypeText: AddText(box, static_cast<TextElem*>(e), plotScale); break;
    default: break;
  }
}

Box Extents(Drawing* drawing, double plotScale) {
  Box box;
  for (Group* g = drawing->GetFirstFigure(); g; g = g->GetNextGroup()) {
    char name[7];
    g->GetName(name);
    if (std::strcmp(name, "MAIN") != 0) continue;
    for (Element* e = g->GetFirstElement(); e; e = g->GetNextElement()) {
      auto* element = static_cast<DwgElement*>(e);
      if (!e->GetDelete() && drawing->LayerDrawn(element->GetReserved(), true)) AddElement(box, element, plotScale);
    }
    break;
  }
  return box;
}

}  // namespace

bool DrawnExtents(Drawing* dwg, double plotScale, double* x1, double* y1, double* x2, double* y2) {
  const Box box = Extents(dwg, plotScale);
  if (box.Empty()) return false;
  *x1 = box.xmin;
  *y1 = box.ymin;
  *x2 = box.xmax;
  *y2 = box.ymax;
  return true;
}

ImagePage ImagePageOf(Drawing* dwg, double plotScale, double leastMargin) {
  Box box = Extents(dwg, plotScale);
  if (box.Empty() || !std::isfinite(box.xmax - box.xmin) || !std::isfinite(box.ymax - box.ymin))
    dwg->GetWindow(&box.xmin, &box.ymin, &box.xmax, &box.ymax);
  // A margin of a fiftieth round the extents, and never less than a dot.
  const double margin =
      std::max(std::max({box.xmax - box.xmin, box.ymax - box.ymin, plotScale / 100}) / 50, leastMargin);
  ImagePage page;
  page.x = box.xmin - margin;
  page.y = box.ymin - margin;
  page.right = box.xmax + margin;
  page.top = box.ymax + margin;
  page.width = (page.right - page.x) / plotScale;
  page.height = (page.top - page.y) / plotScale;
  return page;
}
