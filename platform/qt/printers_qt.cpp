// The print system's queues, as Qt finds them through CUPS.
#include <QPrinterInfo>

#include "platform/printers.h"
#include "platform/qt/test_seams.h"

namespace qtplat::seams {
// Once this is set, both functions below answer from the seams instead of Qt, so defaultPrintQueue
// must point to a string by then.
const std::vector<std::string>* printQueues = nullptr;
const std::string* defaultPrintQueue = nullptr;
}  // namespace qtplat::seams

std::string DefaultPrintQueue() {
  using namespace qtplat;
  if (seams::printQueues) return *seams::defaultPrintQueue;
  return QPrinterInfo::defaultPrinterName().toStdString();
}

// Writes the default through defaultQueue, which must not be null, before listing, so it is set
// even when the list is empty.
std::vector<std::string> PrintQueues(std::string* defaultQueue) {
  using namespace qtplat;
  *defaultQueue = DefaultPrintQueue();
  if (seams::printQueues) return *seams::printQueues;
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}
