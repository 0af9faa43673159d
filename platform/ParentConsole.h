// Lines for the console a window program was started from: its standard
// handles when the caller gave it some, else the parent's console.
#pragma once

#include <string_view>

enum class ConsoleStream { Output, Error };

void WriteConsoleLine(ConsoleStream stream, std::string_view line);
