// What the Tools page starts and the texts of its checks.
#include <gtest/gtest.h>

#include "tools/ToolsCommands.h"

namespace {

TEST(ToolsLaunchers, CommandsAndParameters)
{
    const struct {
        const char* program;
        const char* parameters;
    } expected[kLauncherCount] = {
        {"taskmgr.exe", ""},  {"control.exe", "system"}, {"control.exe", ""},  {"resmon.exe", ""}, {"netplwiz.exe", ""},
        {"compmgmt.msc", ""}, {"gpedit.msc", ""},        {"secpol.msc", "/s"}, {"wf.msc", ""},     {"msconfig.exe", ""},
    };
    for (int i = 0; i < kLauncherCount; ++i) {
        const LaunchCommand command = LauncherCommand(i, false);
        EXPECT_EQ(command.program, expected[i].program) << i;
        EXPECT_EQ(command.parameters, expected[i].parameters) << i;
        // The second argument changes only the program at index 9, which then runs from SysNative.
        // Every other launcher gets the same program either way.
        if (i != 9) {
            EXPECT_EQ(LauncherCommand(i, true).program, expected[i].program) << i;
        }
    }
    EXPECT_EQ(LauncherCommand(9, true).program, "C:\\Windows\\SysNative\\msconfig.exe");
    // An index outside the table gives an empty program instead of failing.
    EXPECT_TRUE(LauncherCommand(-1, false).program.empty());
    EXPECT_TRUE(LauncherCommand(10, false).program.empty());
}

TEST(ToolsScans, MaskOfTheChosenFolder)
{
    // The folder is trimmed and given exactly one backslash before *.*, so a drive root that
    // already ends in one is not doubled.
    EXPECT_EQ(ScanMask("C:\\"), "C:\\*.*") << "no doubled backslash at a drive root";
    EXPECT_EQ(ScanMask("C:\\Data"), "C:\\Data\\*.*");
    EXPECT_EQ(ScanMask("  C:\\Data\\ "), "C:\\Data\\*.*");
    EXPECT_EQ(ScanMask("\\\\localhost\\C$"), "\\\\localhost\\C$\\*.*");
    EXPECT_EQ(std::string(kScanStartFolder), "\\\\localhost\\C$");
    EXPECT_EQ(kLongFileLimit, 255);
}

TEST(ToolsScans, Texts)
{
    // Each message and its path sit on separate lines joined by CR LF. The warning also carries
    // the length limit in its text.
    EXPECT_EQ(LongFileWarningText(255, "C:\\Data"), "Directory has Filenames Too Long (Exceed 255 char) !\r\nC:\\Data");
    EXPECT_EQ(FolderOkText("C:\\Data"), "Directory OK !\r\nC:\\Data");
    EXPECT_EQ(FolderInUseText("C:\\Data"), "Directory in Use !\r\nC:\\Data");
    EXPECT_EQ(ExcelVersionText("C:\\a.xls", "16.0"), "C:\\a.xls\r\nVersion: 16.0");
    EXPECT_EQ(ExcelErrorText("C:\\a.xls", "EOleSysError", "Invalid class string"),
              "ERROR Open Excel File C:\\a.xls\r\nEOleSysError: Invalid class string");
}

} // namespace
