// Where the testing library (platform/testing.h) reaches into the layer. In
// the program each stays as it starts: the hook empty, the failures off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace qtplat::seams {

// Called once a modal dialog or message box has opened and its queue is idle.
extern void (*dialogOpened)(HWND dialog);
// Called by PeekMessage once Qt's events have become messages, before it
// looks at the queue.
extern void (*messagesPeeked)();

// Allocations of global memory that would take the bytes held above this
// fail; UINT64_MAX, which nothing reaches, sets no limit.
extern uint64_t globalMemoryLimit;
// While set, GlobalReserve finds no address space.
extern bool globalReservesRefused;

// The n-th FileWrite from now (n >= 1) fails, and every write after it on
// that file; 0 turns the failure off.
void FailNthFileWrite(int n);
// While set, every commit finds that its data did not reach the disk.
extern bool fileSyncFails;

// PDF jobs leave their lines and figures to Qt's engine instead of writing
// them themselves.
extern bool pdfVectorsThroughQt;

// Called as a print job starts writing its page at ENDDOC, where the abort
// procedure is not asked until the page is written.
extern void (*printPageWriting)();
// The print queues and the default one that PrintQueues answers instead
// of the print system's, while set.
extern const std::vector<std::string>* printQueues;
extern const std::string* defaultPrintQueue;

}  // namespace qtplat::seams
