/*
 * Maps the Tools page's launchers to programs and parameters, and builds the texts of its scan and
 * spreadsheet message boxes.
 */
#include "tools/ToolsCommands.h"

#include "tools/TextUtils.h"

LaunchCommand LauncherCommand(int index, bool wow64)
{
    static const LaunchCommand kCommands[kLauncherCount] = {
        {"taskmgr.exe", ""},  {"control.exe", "system"}, {"control.exe", ""},  {"resmon.exe", ""}, {"netplwiz.exe", ""},
        {"compmgmt.msc", ""}, {"gpedit.msc", ""},        {"secpol.msc", "/s"}, {"wf.msc", ""},     {"msconfig.exe", ""},
    };
    // An out-of-range index gives a command whose program and parameters are both empty.
    if (index < 0 || index >= kLauncherCount) return {};
    // For a 32-bit process on 64-bit Windows, System32 paths are redirected, so msconfig (launcher
    // 9) is named through SysNative.
    if (index == 9 && wow64) return {"C:\\Windows\\SysNative\\msconfig.exe", ""};
    return kCommands[index];
}

// I_AddBackslash trims the folder and adds a backslash only when missing, so "C:\" stays "C:\*.*";
// a blank folder gives "*.*".
std::string ScanMask(std::string_view folder) { return I_AddBackslash(folder) + "*.*"; }

std::string LongFileWarningText(int limit, std::string_view folder)
{
    return "Directory has Filenames Too Long (Exceed " + std::to_string(limit) + " char) !\r\n" + std::string(folder);
}

std::string FolderOkText(std::string_view folder) { return "Directory OK !\r\n" + std::string(folder); }

std::string FolderInUseText(std::string_view folder) { return "Directory in Use !\r\n" + std::string(folder); }

std::string ExcelVersionText(std::string_view file, std::string_view version)
{
    return std::string(file) + "\r\nVersion: " + std::string(version);
}

std::string ExcelErrorText(std::string_view file, std::string_view errorClass, std::string_view message)
{
    return "ERROR Open Excel File " + std::string(file) + "\r\n" + std::string(errorClass) + ": " +
           std::string(message);
}
