// Clipboard records of the drawable elements. The transfer format is not
// built yet: no element writes or reads a record.
#include "model/drawing.h"

int DwgElement::ToMem(unsigned char**) { return 0; }
int DwgElement::FromMem(unsigned char**, double, double) { return 0; }
