/*
 * Builds a text report for a drawing element and shows it in a modal message box. ListenToListings
 * hands ListElement to the model, which then calls it with an element and the drawing it belongs
 * to. ReportOf picks the report builder by the element's type tag, and the builders assemble their
 * lines from the small formatting helpers, so numbers follow the regional settings through
 * NumToStr. The layer line is added last, just before the box opens. The code keeps no state of
 * its own between calls.
 */
#include "input/listing.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "geometry/cad_math.h"
#include "input/num_fmt.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "platform/user.h"

// Each drawable element shows its report in a message box with OK and
// Cancel; the tab in each line lines the values up. 0 when the user chose
// Cancel.

namespace {

std::string Number(double value) {
  // NumToStr needs at least this many bytes. A value that is not finite leaves the buffer empty,
  // so its place in the report stays blank.
  char text[NUMSTR_SIZE];
  NumToStr(value, text);
  return text;
}

// Degrees in [0, 360).
std::string Degrees(double radians) { return Number(rtd(mod2pi(radians))); }

// A COLORREF holds red in its lowest byte, then green, then blue: 0x00FF8000 gives Red(  0)
// Green(128) Blue(255).
std::string ColorLine(const char* label, COLORREF color) {
  char line[80];
  std::snprintf(line, sizeof line, "%s\tRed(%3d) Green(%3d) Blue(%3d)\n", label, static_cast<int>(color & 0xFF),
                static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF));
  return line;
}

std::string XYLine(const char* label, const Location& point) {
  return std::string(label) + "\tX(" + Number(point.GetX()) + ") Y(" + Number(point.GetY()) + ")\n";
}

// Any number outside 1 to 4, zero and negatives included, reads as SOLID.
const char* LineTypeName(int type) {
  switch (type) {
    case 1: return "DASH";
    case 2: return "DOT";
    case 3: return "DASH-DOT";
    case 4: return "DASH-DOT-DOT";
    default: return "SOLID";
  }
}

std::string LineTypeLine(const char* label, int type) { return std::string(label) + "\t" + LineTypeName(type) + "\n"; }

const char* PointTypeName(int type) {
  switch (type) {
    case 2: return "X";
    case 3: return "CIRCLE";
    case 4: return "BOX";
    default: return "PLUS";
  }
}

// Bits 2 and 4 together mean centred, so the pair is tested first; otherwise 6 would pass the test
// for bit 2 and read RIGHT. Neither bit, or 4 alone, gives LEFT.
const char* HorizontalName(unsigned int just) {
  if ((just & 6) == 6) return "CENTER";
  return (just & 2) ? "RIGHT" : "LEFT";
}

// Works like HorizontalName on bits 8 and 16 of the same value: 30 is 24 + 6, so it reads BASELINE
// here and CENTER there.
const char* VerticalName(unsigned int just) {
  if ((just & 24) == 24) return "BASELINE";
  return (just & 8) ? "BOTTOM" : "TOP";
}

// A font number the drawing's table does not hold names no face.
std::string FontName(Drawing* listed, int index) {
  if (index < 0) return "System Font";
  LOGFONT font;
  if (!listed || !listed->GetFont(index, &font)) return "Unknown Font";
  // strnlen stops at the array's end, so a face name that fills it without a terminator is not
  // read past.
  return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

// A null title marks an element type that has no report; otherwise title points to a string
// literal and needs no freeing.
struct Report {
  std::string text;
  const char* title;
};

Report LineReport(const LineElem& e) {
  return {ColorLine("Color:      ", e.GetColor()) + XYLine("First End:  ", e.GetPosition()) +
              XYLine("Second End: ", e.GetEndPoint()) + LineTypeLine("Line Type:   ", e.GetLineType()) +
              "Line Width: \t" + Number(e.GetLineWidth()),
          "Line Element"};
}

Report ArcReport(const ArcElem& e) {
  return {ColorLine("Color:       ", e.GetColor()) + XYLine("Arc Center:   ", e.GetPosition()) +
              LineTypeLine("Line Type:   ", e.GetLineType()) + "Line Width: \t" + Number(e.GetLineWidth()) + "\n" +
              "Start Angle: \t" + Degrees(e.GetStartAngle()) + "\n" + "End Angle:   \t" + Degrees(e.GetEndAngle()) +
              "\n" + "Radius:      \t" + Number(e.GetRadius()),
          "Arc Element"};
}

Report CircleReport(const CircleElem& e) {
  return {ColorLine("Color:         ", e.GetColor()) + XYLine("Circle Center: ", e.GetPosition()) +
              LineTypeLine("Line Type:     ", e.GetLineType()) + "Line Width: \t" + Number(e.GetLineWidth()) + "\n" +
              "Radius:        \t" + Number(e.GetRadius()),
          "Circle Element"};
}

Report PointReport(const PointElem& e) {
  return {ColorLine("Color:      ", e.GetColor()) + XYLine("Position:   ", e.GetPosition()) + "Type:       \t" +
              PointTypeName(e.GetPointType()) + "\n" + "Size:       \t" + Number(e.GetPointSize()),
          "Point Element"};
}

// The text's characters are not part of its report.
Report TextReport(Drawing* listed, const TextElem& e) {
  return {ColorLine("Color:       ", e.GetColor()) + XYLine("Position:   ", e.GetPosition()) + "Height:     \t" +
              Number(e.GetTextHgt()) + "\n" + "Angle:       \t" + Degrees(e.GetTextAngle()) + "\n" + "Orientation: \t" +
              Degrees(e.GetTextOrient()) + "\n" + "Horizontal Justification: \t" + HorizontalName(e.GetTextJust()) +
              "\n" + "Vertical Justification:   \t" + VerticalName(e.GetTextJust()) + "\n" + "Font Name: \t" +
              FontName(listed, e.GetFontIndex()) + "\n",
          "Text Element"};
}

// The casts are unchecked: each type tag must match the element's real class.
Report ReportOf(Drawing* listed, const DwgElement& element) {
  switch (element.GetType()) {
    case TypeLine: return LineReport(static_cast<const LineElem&>(element));
    case TypeArc: return ArcReport(static_cast<const ArcElem&>(element));
    case TypeCircle: return CircleReport(static_cast<const CircleElem&>(element));
    case TypePoint: return PointReport(static_cast<const PointElem&>(element));
    case TypeText: return TextReport(listed, static_cast<const TextElem&>(element));
    default: return {"", nullptr};
  }
}

// A drawing with layers besides "0" ends each report with the element's
// layer, on a line of its own.
int ListElement(Drawing* listed, const DwgElement& element) {
  Report report = ReportOf(listed, element);
  // Without a report no box opens, and the result is the same as for OK.
  if (!report.title) return 1;
  if (listed && listed->HasLayers()) {
    char name[MaxLayerName + 1];
    listed->LayerName(element.GetReserved(), name);
    // Text reports already end in a newline and the others do not. back() needs a non-empty text,
    // which every report with a title has.
    if (report.text.back() != '\n') report.text += '\n';
    report.text += std::string("Layer: \t") + name;
  }
  return MessageBox(GetActiveWindow(), report.text.c_str(), report.title, MB_OKCANCEL) == IDCANCEL ? 0 : 1;
}

}  // namespace

void ListenToListings() { SetElementLister(ListElement); }
