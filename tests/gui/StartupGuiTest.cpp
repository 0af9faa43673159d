// The StartUp page of the real program with shortcuts saved in the prefix's
// Startup folder: the sorted rows, the twice-confirmed deletion, the properties.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ControlIds.h"
#include "sysinfo/SystemProbes.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/support/Fixtures.h"
#include "tools/TextUtils.h"

using gui::expectBox;
using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

// Each test gets two shortcuts, a text file and a folder in the Startup folder. TearDown removes
// them by name, whatever the test already deleted.
class StartupGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder path comes from I_GetSpecialFolder; an empty path stops the test before any
        // file is written.
        folder_ = I_GetSpecialFolder(9);
        ASSERT_FALSE(folder_.empty());
        // The folder may not exist yet. The result is not checked, so a folder that is already
        // there lets the test go on.
        CreateDirectoryA(folder_.c_str(), nullptr);
        // The target sits in the temporary folder outside Startup, so a later check can tell that
        // deleting its shortcut leaves it in place.
        tool_ = targets_ / "tool.exe";
        ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_ansi.exe").c_str(), tool_.c_str(), FALSE));
        // "b" is lower case and "A" upper case, so the expected order A before b shows that the
        // rows sort without regard to case.
        MakeShortcut(path("WinInfoTest b.lnk"), tool_, "--sleep 5", "Tool with arguments");
        MakeShortcut(path("WinInfoTest A.lnk"), tool_);
        // A plain file is listed with an empty target, arguments and description. The subfolder is
        // not listed at all.
        WriteTextFile(path("WinInfoTest Readme.txt"), "not a shortcut");
        CreateDirectoryA(path("WinInfoTest Folder").c_str(), nullptr);
    }
    void TearDown() override
    {
        for (const char* name : {"WinInfoTest b.lnk", "WinInfoTest A.lnk", "WinInfoTest Readme.txt"})
            DeleteFileA(path(name).c_str());
        // The folder needs DeleteTree. For the files, DeleteFileA's failure on a file that a test
        // already removed is not checked.
        DeleteTree(path("WinInfoTest Folder"));
    }

    std::string path(const std::string& name) const { return folder_ + "\\" + name; }

    // Keeps only the rows whose first column starts with WinInfoTest, so other entries in the
    // Startup folder do not change the comparison.
    static std::vector<std::vector<std::string>> ourRows(ProgramUnderTest& program)
    {
        std::vector<std::vector<std::string>> ours;
        for (const auto& row : program.rows(ctl::ListView_WindowsSTARTUP))
            if (row[0].rfind("WinInfoTest", 0) == 0) ours.push_back(row);
        return ours;
    }
    static int rowOf(ProgramUnderTest& program, const std::string& caption)
    {
        return gui::rowOf(program, ctl::ListView_WindowsSTARTUP, caption);
    }

    // As a member, targets_ outlives SetUp and keeps tool.exe for the whole test.
    TempFolder targets_{"startup-gui"};
    std::string folder_, tool_;
};

TEST_F(StartupGui, EveryFileInNameOrderWithTargetArgumentsAndDescription)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(1);
    const std::vector<std::vector<std::string>> expected = {
        {"WinInfoTest A.lnk", tool_, "", ""},
        {"WinInfoTest b.lnk", tool_, "--sleep 5", "Tool with arguments"},
        {"WinInfoTest Readme.txt", "", "", ""},
    };
    EXPECT_EQ(ourRows(program), expected);
    program.screenshot("startup-fixtures");
    EXPECT_TRUE(program.popupMenuOpensOnRow(ctl::ListView_WindowsSTARTUP, rowOf(program, "WinInfoTest b.lnk")));
}

TEST_F(StartupGui, UninstallDeletesOnlyAfterBothQuestionsAreAnsweredYes)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(1);
    // The confirmation boxes show the path in upper case.
    const std::string upper = UpperText(path("WinInfoTest b.lnk"));
    program.clickRow(ctl::ListView_WindowsSTARTUP, rowOf(program, "WinInfoTest b.lnk"));

    // The first No ends the command at the first question. The second try passes that question and
    // is stopped at the second one.
    program.command(ctl::WindowsStartupUninstallProgram);
    expectBox(program, "Confirm", "DELETE File " + upper + " ?", IDNO);
    program.command(ctl::WindowsStartupUninstallProgram);
    expectBox(program, "Confirm", "DELETE File " + upper + " ?", IDYES);
    expectBox(program, "Confirm", "Are you sure to DELETE " + upper + " ?", IDNO);
    program.sync();
    EXPECT_TRUE(FileIsThere(path("WinInfoTest b.lnk")));
    // A count of 1 is the fill at start-up; a refresh after declining would have made it 2.
    EXPECT_EQ(program.fillCount(), 1) << "declining refreshes nothing";

    program.command(ctl::WindowsStartupUninstallProgram);
    expectBox(program, "Confirm", "DELETE File " + upper + " ?", IDYES);
    expectBox(program, "Confirm", "Are you sure to DELETE " + upper + " ?", IDYES);
    // A deletion refreshes the list, which brings the count to 2.
    ASSERT_TRUE(program.waitForFillCount(2));
    EXPECT_FALSE(FileIsThere(path("WinInfoTest b.lnk")));
    EXPECT_TRUE(FileIsThere(tool_)) << "the program it starts stays";
    EXPECT_EQ(rowOf(program, "WinInfoTest b.lnk"), -1);

    // A file removed meanwhile: nothing to ask, and the refresh drops its row.
    DeleteFileA(path("WinInfoTest A.lnk").c_str());
    // The row is still shown because no refresh has run since the file was removed outside the
    // program.
    program.clickRow(ctl::ListView_WindowsSTARTUP, rowOf(program, "WinInfoTest A.lnk"));
    program.command(ctl::WindowsStartupUninstallProgram);
    // A missing file asks nothing but still refreshes (count 3), and the refresh drops its row.
    ASSERT_TRUE(program.waitForFillCount(3));
    EXPECT_FALSE(program.messageBoxOpen());
    EXPECT_EQ(ourRows(program), (std::vector<std::vector<std::string>>{{"WinInfoTest Readme.txt", "", "", ""}}));
    program.screenshot("startup-after-uninstall");
}

TEST_F(StartupGui, PropertiesAskTheShellSilentlyAndNeedASelection)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(1);
    // Both commands are first tried with no row selected.
    gui::expectEachAsksForASelection(program, ctl::ListView_WindowsSTARTUP,
                                     {ctl::ShortCutProperties1, ctl::WindowsStartupUninstallProgram});

    program.clickRow(ctl::ListView_WindowsSTARTUP, rowOf(program, "WinInfoTest A.lnk"));
    program.command(ctl::ShortCutProperties1);
    gui::expectNoBox(program);
    // A double-click on the text file's row opens no box either, and the count of 1 shows nothing
    // was refreshed.
    program.doubleClickRow(ctl::ListView_WindowsSTARTUP, rowOf(program, "WinInfoTest Readme.txt"));
    gui::expectNoBox(program);
    EXPECT_EQ(program.fillCount(), 1);
    EXPECT_TRUE(FileIsThere(path("WinInfoTest A.lnk")));
}

} // namespace
