// LOCAL STUB - do not commit
#pragma once
int Equal(double a, double b);
double Distance(double x1, double y1, double x2, double y2);
