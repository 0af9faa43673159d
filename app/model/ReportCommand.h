// The program run from a script: "/report PATH" writes the report and ends,
// "/?" prints the usage. No window, no box: the outcome is the exit code and,
// on failure, one line on the console the program was started from.
#pragma once

#include <string>

#include "app/model/Inventories.h"
#include "tools/CommandLine.h"

extern const char* const kUsageText;

// Writes the report of this machine to FileName in the given form with the
// given collectors; 0 when written, else 1 after printing the reason.
int RunReportCommand(const std::string& fileName, const InventoryCollectors& collectors,
                     ReportFormat format = ReportFormat::Text);

// Runs what Options ask for other than the window; the exit code.
int RunCommandLine(const ProgramOptions& options);
