// Runs the built program as a shell would, for the tests of its command
// line.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/file_bytes.h"

struct ProgramRun {
  int code;
  std::string out, err;
};

// Runs the built program with the words (quoted for the shell as needed)
// after environment settings, its output kept in dir; no display unless the
// settings give one.
inline ProgramRun RunProgram(const std::string& dir, const std::string& settings, const std::string& words) {
  const std::string out = dir + "/stdout", err = dir + "/stderr";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + settings + " '" DRAFTWRIGHT_BINARY "' " + words +
                              " >'" + out + "' 2>'" + err + "'";
  int status = std::system(command.c_str());
  ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_bytes::Get(out), file_bytes::Get(err)};
  return run;
}
