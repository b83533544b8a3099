// Placeholder until the windowing layer lands.
#include <QApplication>

#include "platform/user.h"

void PlatformStart(int argc, char** argv) {
  static int count = argc;
  new QApplication(count, argv);
}
HINSTANCE PlatformInstance() { return 1; }
int MessageBox(HWND, const char*, const char*, UINT) { return IDOK; }
