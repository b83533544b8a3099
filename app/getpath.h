// The program's own directory.
#pragma once

// Fills buffer (at least 257 bytes) with the directory of the program file,
// ending with its path separator. A name without a directory is left whole.
void GetPath(char* buffer);
