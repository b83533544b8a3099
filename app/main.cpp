// The process entry: hands the command line to WinMain.
#include <string>

#include "app/drwt.h"
#include "platform/user.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
  PlatformStart(argc, argv, ProgramResources);
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(PlatformInstance(), 0, commandLine.c_str(), SW_SHOWNORMAL);
}
