// The layer commands: the operations of the LAYER command, each on layers
// named as the user types them, and the Layers dialog that calls the same
// operations. Each returns 1 when it did what it says and 0 when not, and
// either way leaves a message for the prompt bar (LayerMessage).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

int LayerNew(const char* name);
int LayerSet(const char* name);
int LayerHide(const char* name);
int LayerShow(const char* name);
int LayerLock(const char* name);
int LayerUnlock(const char* name);
int LayerNoPlot(const char* name);
int LayerPlot(const char* name);
int LayerRename(const char* oldName, const char* newName);
// Asks first, Yes or No, when the layer holds elements: they go to "0".
int LayerDelete(const char* name);
// The message lists every layer, one a line (LayerRows).
int LayerList();
// Moves the selection to the layer (CHLAYER).
int LayerChangeSelection(const char* name);

// The operation of a LAYER option word that takes one name (NEW, SET,
// HIDE, SHOW, LOCK, UNLOCK, NOPLOT, PLOT, DELETE), in any letter case;
// null for any other word.
using LayerOperation = int (*)(const char* name);
LayerOperation LayerOptionNamed(const char* word);

// What the last operation ended with.
const char* LayerMessage();
// A line for each layer, "0" first: its name, flags, element count, and
// whether it is current.
std::vector<std::string> LayerRows();

// Options > Layers... (IDM_LAYERS) and Modify > Change Layer...
// (IDM_CHLAYER).
LRESULT DoMenuLayers(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuChangeLayer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
