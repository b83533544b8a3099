// Cut, copy and paste through the system clipboard, in the program's own
// registered format "DRWT Vector Graphics" and no other.
#pragma once

#include "platform/types.h"

class Drawing;

// Puts the selection on the clipboard with (x, y) as its reference point;
// window becomes the clipboard's owner. 1 on success, 0 otherwise (also
// without a selection, when the clipboard is not touched).
int SelectionToClipB(HWND window, Drawing* drawing, double x, double y);
// Adds the clipboard's elements to the drawing with their reference point
// at (x, y); 1 on success. A paste that fails halfway keeps what it added.
int ClipBToDrawing(HWND window, Drawing* drawing, double x, double y);
// Non-zero when the clipboard holds data in the format.
int ClipBAvail();
