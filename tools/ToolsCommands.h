// What the Tools page hands to the shell and the texts of its checks. Pure code.
#pragma once

#include <string>
#include <string_view>

// Both folder scans start here: the machine's own administrative share.
inline constexpr char kScanStartFolder[] = "\\\\localhost\\C$";
// A file path longer than this is too long for "Scan Long File".
inline constexpr int kLongFileLimit = 255;
inline constexpr int kLauncherCount = 10;

struct LaunchCommand {
    std::string program;
    std::string parameters; // empty: none
};

// The command of launcher Index (0 for StaticText1 ... 9 for StaticText10).
// Wow64: the program is a 32-bit process on 64-bit Windows, where the 64-bit
// msconfig is reached through SysNative only. An index out of range gives an empty command.
LaunchCommand LauncherCommand(int index, bool wow64);

// The search mask of a chosen folder: C:\Data gives C:\Data\*.*, C:\ gives C:\*.*.
std::string ScanMask(std::string_view folder);

std::string LongFileWarningText(int limit, std::string_view folder);
std::string FolderOkText(std::string_view folder);
std::string FolderInUseText(std::string_view folder);

std::string ExcelVersionText(std::string_view file, std::string_view version);
std::string ExcelErrorText(std::string_view file, std::string_view errorClass, std::string_view message);
