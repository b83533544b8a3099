// Placeholder until the application shell lands.
#include "app/drwt.h"

int WinMain(HINSTANCE, HINSTANCE, const char*, int) { return 0; }
