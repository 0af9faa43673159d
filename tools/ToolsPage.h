// The actions of the Tools page once the user has chosen what to act on: the
// launchers, the two folder scans and the spreadsheet version check. Each
// reports through the program's message boxes.
#pragma once

#include <string>

#include "tools/ToolsCommands.h"

// Hands launcher Index's command to the shell; false (after the error box) when it cannot start.
[[nodiscard]] bool RunLauncher(int index, bool wow64);

// "Scan Long File" of Folder: asks at each too-long path whether to go on, then
// shows the Warning or the "Directory OK !" box. True when a too-long path was found.
bool ScanFolderForLongFiles(const std::string& folder);
// "Scan File in Use" of Folder: one Error box per file in use, then the result box.
// True when a file in use was found.
bool ScanFolderForFilesInUse(const std::string& folder);

// What the spreadsheet program said about a workbook.
struct ExcelVersionResult {
    bool ok = false;
    std::string version;
    std::string errorClass; // on failure: the kind of error and its message
    std::string errorMessage;
};

// Opens File in the spreadsheet program through automation ("Excel.Application")
// and reads the program's version. A program it started is always asked to quit,
// also when opening the workbook failed, so no invisible instance stays behind.
[[nodiscard]] ExcelVersionResult ReadExcelVersion(const std::string& file);
// The same, shown: the plain box with the version, or the Error box.
void ShowExcelInfo(const std::string& file);
