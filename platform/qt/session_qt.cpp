// Processes, the state folder, and the end of the session by a signal: the
// handler only writes the signal's number to a pipe that the Qt event loop
// watches, so everything else happens on the program's thread.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>

#include "platform/session.h"

namespace {

int SignalPipe[2] = {-1, -1};
void (*SessionEndProc)(int) = nullptr;

void NoteSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (write(SignalPipe[1], &number, 1) < 0) {
    // A full pipe already holds a signal to act on.
  }
  errno = saved;
}

void EndSession() {
  unsigned char number = 0;
  if (read(SignalPipe[0], &number, 1) != 1) return;
  if (SessionEndProc) SessionEndProc(number);
  ::signal(number, SIG_DFL);
  raise(number);
}

}  // namespace

long CurrentProcessId() { return static_cast<long>(getpid()); }

bool ProcessRunning(long pid) {
  if (pid <= 0 || pid != static_cast<pid_t>(pid)) return true;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::string StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && *state == '/') return state;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/state";
}

void OnSessionEnd(void (*proc)(int signal)) {
  SessionEndProc = proc;
  if (SignalPipe[0] >= 0) return;
  if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // Lives as long as the process: the signals may come at any time.
  auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, EndSession);
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}
