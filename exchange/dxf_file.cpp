// The module's settings from the current attributes, and the import that
// holds a file's content between reading and building; the work itself is
// in the other dxf_*.cpp files (see dxf_content.h).
#include "exchange/dxf_file.h"

#include "exchange/dxf_content.h"
#include "model/attributes.h"

DxfSettings DxfCurrentSettings() {
  DxfSettings s;
  s.plotScale = PlotScale;
  s.pointType = PointType;
  s.pointSize = PointSize;
  return s;
}

DxfImport::DxfImport() : content(std::make_unique<Content>()) {}
DxfImport::~DxfImport() = default;
