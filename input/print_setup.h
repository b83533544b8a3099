// File > Print Setup's dialog: where plots go, a print queue or a PDF file.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// The choice that is a PDF file rather than a queue.
constexpr int PdfFileChoice = -1;

// Runs the dialog "PrintSetup" over the first PrintSetupQueues of the
// queues, the default one marked so, with *choice (a queue's index or
// PdfFileChoice) chosen at first; 1 with the user's choice in *choice after
// OK, 0 after Cancel.
int GetPrinterChoice(HWND window, const std::vector<std::string>& queues, const std::string& defaultQueue, int* choice);
