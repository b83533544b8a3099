// Shared by every test: the program's windowing is started once, and any
// modal dialog or message box that a test does not answer itself is
// answered with OK (or Cancel when it has no OK) and remembered here.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// The static texts of every dialog the default answer closed since the test
// started, one entry per dialog, joined by newlines.
std::vector<std::string>& UnansweredDialogs();

}  // namespace test_support
