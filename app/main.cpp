// The process entry: the command line decides how the program runs.
#include "app/command_line.h"

int main(int argc, char** argv) { return DraftwrightMain(argc, argv); }
