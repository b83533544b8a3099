// The print system's queues, for choosing the printer a plot goes to.
#pragma once

#include <string>
#include <vector>

// The names of the queues the print system (CUPS) offers, and in
// *defaultQueue the one it prints to when none is named ("" for none).
std::vector<std::string> PrintQueues(std::string* defaultQueue);
// The queue the print system prints to when none is named ("" for none).
std::string DefaultPrintQueue();
