// Writing the report file, for the window and for "/report".
#pragma once

#include <string>
#include <string_view>

#include "tools/Regional.h"

// The local date and time now.
CivilDateTime LocalDateTime();

// Writes Text to FileName, replacing an existing file only once all of it is
// written. Throws AppError("Cannot create file " + FileName) when it cannot.
void SaveReportFile(const std::string& fileName, std::string_view text);
