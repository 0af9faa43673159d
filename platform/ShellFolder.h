// The path of one of the shell's standard folders.
#pragma once

#include <string>

// The folder of a CSIDL_ number, or empty text when the shell knows none.
std::string ShellFolderPath(int csidl);
