// Splines as the points of lines that follow them: B-splines of any
// degree, rational where their control points have weights, given by their
// control points or only by the points they pass through.
#pragma once

#include <vector>

namespace dxf_exchange {

struct Point2 {
  double x, y;
};

// The points along the B-spline of that degree with those knots, control
// points and weights (none: all 1), close enough that the lines between
// them keep within a thousandth of the control points' extent. Knots that
// do not fit the control points are replaced by clamped uniform ones. No
// points for a spline that cannot be drawn.
std::vector<Point2> SplinePoints(int degree, std::vector<double> knots, const std::vector<Point2>& control,
                                 std::vector<double> weights);

// The same for the cubic spline through the fit points, as drafting
// programs make it: chord-length parameters that are its knots too, and
// the directions it starts and ends in (tangents, two of them, or null to
// take them from the points at each end).
std::vector<Point2> FitSplinePoints(const std::vector<Point2>& fit, const Point2* tangents);

}  // namespace dxf_exchange
