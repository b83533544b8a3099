// Building: the checked elements made in a drawing, and what the check
// found told to the caller and the user.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "exchange/dxf_content.h"
#include "model/drawing.h"

namespace dxf_exchange {
namespace {

// The building pass: makes the elements in the drawing.
class Builder : public PlacedSink {
 public:
  Builder(const Content& content, Group* into, const int* fontNumbers)
      : c(content), figure(into), fontIndex(fontNumbers) {}

  bool Put(const Placed& e) override {
    if (!ElementUsable(e)) return true;
    DwgElement* made = Make(e);
    return made && figure->AddElement(made);
  }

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
      case Kind::Skipped:
      case Kind::Outlined: break;
    }
    return nullptr;
  }

  size_t FaceOf(const Placed& e) const {
    const std::string& face = c.styles[e.text->style].face;
    return static_cast<size_t>(std::find(c.faces.begin(), c.faces.end(), face) - c.faces.begin());
  }
};

}  // namespace

size_t StoreCapacity(unsigned int blockSize, uint64_t blocks, size_t faces) {
  // Every object as large as the largest element with its node, none split
  // over two blocks; one block more for the groups.
  constexpr size_t PerObject =
      std::max({sizeof(LineElem), sizeof(ArcElem), sizeof(TextElem), sizeof(FontTable)}) + sizeof(Node);
  const size_t perBlock = blockSize / PerObject;
  if (blocks < 1) return 0;
  const uint64_t objects = perBlock * (blocks - 1);
  return objects > faces ? static_cast<size_t>(objects - faces) : 0;
}

uint64_t StoreBlocksFor(unsigned int blockSize, size_t count, size_t faces) {
  const size_t perBlock = StoreCapacity(blockSize, 2, 0);  // one block of elements
  if (perBlock == 0) return UINT64_MAX;
  return (count + faces + perBlock - 1) / perBlock + 1;
}

}  // namespace dxf_exchange

size_t DxfElementCount(const DxfImport& import) { return import.content->elementCount; }

int DxfFitsStore(const DxfImport& import, unsigned int blockSize, unsigned int blocks) {
  const DxfImport::Content& c = *import.content;
  return c.elementCount <= dxf_exchange::StoreCapacity(blockSize, blocks, c.faces.size());
}

int DxfBuild(const DxfImport& import, Drawing* dwg, int* numFonts) {
  const DxfImport::Content& c = *import.content;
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
  dxf_exchange::Builder builder(c, dwg->GetCurrFigure(), fontIndex.data());
  if (!dxf_exchange::Expand(c, builder)) return 0;
  if (c.hasExtents) {
    // A margin of a twentieth round the extents; a single point gets room.
    double w = c.extents[2] - c.extents[0], h = c.extents[3] - c.extents[1];
    const double margin = std::max({w, h, 1.0}) / 20.0;
    dwg->SetWindow(c.extents[0] - margin, c.extents[1] - margin, c.extents[2] + margin, c.extents[3] + margin);
  }
  return 1;
}

std::string DxfImportSummary(const DxfImport& import) {
  const DxfImport::Content& c = *import.content;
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
  if (!c.outlined.empty()) {
    text += " Outlines only, without their fill:";
    bool first = true;
    for (const auto& [name, count] : c.outlined) {
      text += (first ? " " : ", ") + std::to_string(count) + " " + name;
      first = false;
    }
    text += ".";
  }
  if (c.fromPaperSpace)
    text += " Model space is empty: the elements are paper space's.";
  else if (c.paperEntities > 0)
    text += " Left out: " + std::to_string(c.paperEntities) +
            (c.paperEntities == 1 ? " entity of paper space." : " entities of paper space.");
  if (c.replacedCharacters > 0)
    text += " " + std::to_string(c.replacedCharacters) +
            (c.replacedCharacters == 1 ? " character without a Windows-1252 form became \"?\"."
                                       : " characters without a Windows-1252 form became \"?\".");
  if (c.tooDeep > 0)
    text += " Left out: " + std::to_string(c.tooDeep) + (c.tooDeep == 1 ? " insert" : " inserts") +
            " of blocks nested more than " + std::to_string(dxf_exchange::MaxInsertDepth) + " levels deep.";
  for (const std::string& name : c.selfReferencing)
    text += " Block " + name + " refers to itself and was expanded " + std::to_string(dxf_exchange::MaxInsertDepth) +
            " levels deep.";
  return text;
}
