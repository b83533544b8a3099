// The print queues a test makes up.
#include "platform/qt/test_seams.h"
#include "platform/testing.h"

namespace {
// Copies of a test's queue names live here because the seams hold only pointers; clearing sets
// those pointers to null and leaves the strings as they were.
std::vector<std::string> queues;
std::string defaultQueue;
}  // namespace

void testing_hook::SetPrintQueues(const std::vector<std::string>& names, const std::string& defaultName) {
  queues = names;
  defaultQueue = defaultName;
  qtplat::seams::printQueues = &queues;
  qtplat::seams::defaultPrintQueue = &defaultQueue;
}

void testing_hook::ClearPrintQueues() {
  qtplat::seams::printQueues = nullptr;
  qtplat::seams::defaultPrintQueue = nullptr;
}
