// The Installed Programs page of the real program against uninstall keys in the
// test prefix: its rows, and both actions with every answer a user can give.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ControlIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/support/Fixtures.h"

using gui::expectBox;
using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

// The key path under HKEY_LOCAL_MACHINE that keyExists checks, holding every WinInfoTest.* fixture
// key.
const char* const kList = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The folder name contains a blank, so an unquoted command line could also resolve to the decoy
// C:\Program.exe. The tests look for a .ran file beside each copy to tell which one was started.
const std::string kSpacedFolder = "C:\\Program Files\\WinInfo Test";
const std::string kSpacedProgram = kSpacedFolder + "\\uninst.exe";
const std::string kDecoy = "C:\\Program.exe";

class InstalledProgramsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keys left over from an earlier run that stopped early would otherwise add rows to every
        // test.
        removeFixtures();
        CreateDirectoryA(kSpacedFolder.c_str(), nullptr);
        // Copies overwrite any file already there, and a CreateDirectoryA failure because the
        // folder exists is ignored.
        ASSERT_TRUE(CopyFileA(HelperExe().c_str(), kSpacedProgram.c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(HelperExe().c_str(), kDecoy.c_str(), FALSE));
        log_ = temp_ / "uninstall.log";
        const std::string key = std::string("[HKEY_LOCAL_MACHINE\\") + kList + "\\WinInfoTest.";
        // One .reg import writes the fixtures. Alpha has a quoted command with a log file; Spaces
        // has an unquoted command with blanks. Nested has a subkey tree. EmptyCmd has an empty
        // command, and Dword has a DWORD version. Twin1 and Twin2 share a caption, and NoCommand
        // lacks UninstallString. The helper sleeps 1500 ms before it deletes its own key, so a
        // refresh that does not wait for it would still show the row.
        RegImport(key +
                  "Alpha]\r\n\"DisplayName\"=\"alpha tool\"\r\n\"Publisher\"=\"Acme\"\r\n"
                  "\"DisplayVersion\"=\"1.0\"\r\n\"UninstallString\"=" +
                  RegString("\"" + HelperExe() + "\" --sleep 1500 --delete-uninstall-key WinInfoTest.Alpha --log \"" +
                            log_ + "\"") +
                  "\r\n" + key +
                  "Spaces]\r\n\"DisplayName\"=\"Beta Tool\"\r\n\"Publisher\"=\"Beta Corp\"\r\n"
                  "\"UninstallString\"=" +
                  RegString(kSpacedProgram + " /S --sleep 1500 --delete-uninstall-key WinInfoTest.Spaces") + "\r\n" +
                  key + "Nested]\r\n\"DisplayName\"=\"Nested Keys\"\r\n\"UninstallString\"=\"nested.exe\"\r\n" + key +
                  "Nested\\Sub1]\r\n\"a\"=\"1\"\r\n" + key + "Nested\\Sub1\\Sub2]\r\n\"b\"=\"2\"\r\n" + key +
                  "Nested\\Sub3]\r\n" + key +
                  "EmptyCmd]\r\n\"DisplayName\"=\"Empty Command\"\r\n\"UninstallString\"=\"\"\r\n" + key +
                  "Dword]\r\n\"DisplayName\"=\"Dword Version\"\r\n\"Publisher\"=\"Dw\"\r\n"
                  "\"DisplayVersion\"=dword:00000007\r\n\"UninstallString\"=\"d.exe\"\r\n" +
                  key + "Twin1]\r\n\"DisplayName\"=\"Twin\"\r\n\"UninstallString\"=\"t1.exe\"\r\n" + key +
                  "Twin2]\r\n\"DisplayName\"=\"Twin\"\r\n\"UninstallString\"=\"t2.exe\"\r\n" + key +
                  "NoCommand]\r\n\"DisplayName\"=\"No Command\"\r\n");
    }
    void TearDown() override
    {
        removeFixtures();
        DeleteTree(kSpacedFolder);
        DeleteFileA(kDecoy.c_str());
        // The decoy's .ran file is removed too, so a leftover one cannot make a later run pass or
        // fail wrongly.
        DeleteFileA((kDecoy + ".ran").c_str());
    }
    static void removeFixtures()
    {
        for (const char* name : {"Alpha", "Spaces", "Nested", "EmptyCmd", "Dword", "Twin1", "Twin2", "NoCommand"})
            RegDelete(UninstallKey() + "\\WinInfoTest." + name);
    }
    static bool keyExists(const std::string& name)
    {
        return RegKeyExists(HKEY_LOCAL_MACHINE, std::string(kList) + "\\WinInfoTest." + name);
    }
    // Gives -1 when no row has the caption, which the tests compare against.
    static int rowOf(ProgramUnderTest& program, const std::string& caption)
    {
        return gui::rowOf(program, ctl::ListView_InstalledPrograms, caption);
    }
    static std::vector<std::string> captions(ProgramUnderTest& program)
    {
        std::vector<std::string> result;
        for (const auto& row : program.rows(ctl::ListView_InstalledPrograms)) result.push_back(row[0]);
        return result;
    }
    // Confirms the next box has this caption and text, then presses the button.

    TempFolder temp_{"installed-gui"};
    // The file Alpha's uninstall command tells the helper to write; its existence shows that
    // command ran.
    std::string log_;
};

TEST_F(InstalledProgramsGui, RowsInCaptionOrderWithTheirColumns)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    // Tab 4 is the Installed Programs page, whose list is filled when it opens (fillCount 1).
    program.clickTab(4);
    const auto rows = program.rows(ctl::ListView_InstalledPrograms);
    // Columns are caption, then publisher and version joined by a blank (so "Beta Corp " without a
    // version, " " with neither), then command, then key name. NoCommand is absent, so a key
    // without UninstallString is left out.
    const std::vector<std::vector<std::string>> expected = {
        {"alpha tool", "Acme 1.0",
         "\"" + HelperExe() + "\" --sleep 1500 --delete-uninstall-key WinInfoTest.Alpha --log \"" + log_ + "\"",
         "WinInfoTest.Alpha"},
        {"Beta Tool", "Beta Corp ", kSpacedProgram + " /S --sleep 1500 --delete-uninstall-key WinInfoTest.Spaces",
         "WinInfoTest.Spaces"},
        {"Dword Version", "Dw 7", "d.exe", "WinInfoTest.Dword"},
        {"Empty Command", " ", "", "WinInfoTest.EmptyCmd"},
        {"Nested Keys", " ", "nested.exe", "WinInfoTest.Nested"},
        {"Twin", " ", "t1.exe", "WinInfoTest.Twin1"},
        {"Twin", " ", "t2.exe", "WinInfoTest.Twin2"},
    };
    std::vector<std::vector<std::string>> ours;
    for (const auto& row : rows)
        if (row[3].rfind("WinInfoTest.", 0) == 0) ours.push_back(row);
    ASSERT_EQ(ours.size(), expected.size());
    // After the five distinct captions come the two Twin rows; sorting them as whole rows puts
    // t1.exe before t2.exe.
    std::stable_sort(ours.begin() + 5, ours.end()); // the twins may come in either order
    EXPECT_EQ(ours, expected);
    program.screenshot("installed-programs-fixtures");
    EXPECT_TRUE(program.popupMenuOpensOnRow(ctl::ListView_InstalledPrograms, rowOf(program, "Twin")));
}

TEST_F(InstalledProgramsGui, ActionsWithoutASelectionAskForOne)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);
    gui::expectEachAsksForASelection(program, ctl::ListView_InstalledPrograms,
                                     {ctl::InstalledProgramsUninstallProgram, ctl::ForceDeleteRegistryKey1});
    // Refusing for lack of a selection must not refill the list.
    EXPECT_EQ(program.fillCount(), 1) << "nothing was refreshed";
    EXPECT_TRUE(keyExists("Nested"));
}

TEST_F(InstalledProgramsGui, AnsweringNoChangesNothing)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);
    const auto before = program.rows(ctl::ListView_InstalledPrograms);
    program.clickRow(ctl::ListView_InstalledPrograms, rowOf(program, "Beta Tool"));
    ASSERT_EQ(program.selectedRow(ctl::ListView_InstalledPrograms), rowOf(program, "Beta Tool"));
    program.command(ctl::InstalledProgramsUninstallProgram);
    expectBox(program, "Confirm", "UNINSTALL Beta Tool ?", IDNO);
    program.clickRow(ctl::ListView_InstalledPrograms, rowOf(program, "Nested Keys"));
    program.command(ctl::ForceDeleteRegistryKey1);
    expectBox(program, "Confirm", "Force Delete ?\r\nRegistry KEY: WinInfoTest.Nested", IDNO);
    program.sync();
    // After No, the count stays at 1, so neither answer started a refill.
    EXPECT_EQ(program.fillCount(), 1);
    EXPECT_EQ(program.rows(ctl::ListView_InstalledPrograms), before);
    EXPECT_FALSE(FileIsThere(kSpacedProgram + ".ran")) << "the uninstaller ran after No";
    EXPECT_TRUE(keyExists("Nested"));
    // The deepest subkey is checked as well, since a partial delete could leave the parent
    // standing.
    EXPECT_TRUE(keyExists("Nested\\Sub1\\Sub2"));
}

TEST_F(InstalledProgramsGui, UninstallRunsTheCommandWaitsAndRefreshes)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);

    // An unquoted path with blanks starts that program, not C:\Program.exe.
    program.clickRow(ctl::ListView_InstalledPrograms, rowOf(program, "Beta Tool"));
    program.command(ctl::InstalledProgramsUninstallProgram);
    expectBox(program, "Confirm", "UNINSTALL Beta Tool ?", IDYES);
    // Fill 2 is the refresh after this uninstall. The key is already gone when it happens, which
    // shows the program waited out the helper's 1500 ms sleep.
    ASSERT_TRUE(program.waitForFillCount(2));
    EXPECT_TRUE(FileIsThere(kSpacedProgram + ".ran"));
    EXPECT_FALSE(FileIsThere(kDecoy + ".ran"));
    EXPECT_FALSE(keyExists("Spaces"));
    EXPECT_EQ(rowOf(program, "Beta Tool"), -1) << "the refresh came before the uninstaller had ended";

    // A double-click runs the same action.
    program.doubleClickRow(ctl::ListView_InstalledPrograms, rowOf(program, "alpha tool"));
    expectBox(program, "Confirm", "UNINSTALL alpha tool ?", IDYES);
    // Each completed uninstall adds one fill, so the double-click's refresh is the third.
    ASSERT_TRUE(program.waitForFillCount(3));
    EXPECT_TRUE(FileIsThere(log_));
    EXPECT_EQ(rowOf(program, "alpha tool"), -1);
    EXPECT_NE(rowOf(program, "Twin"), -1);
    program.screenshot("installed-programs-after-uninstall");
}

TEST_F(InstalledProgramsGui, EmptyUninstallCommandReportsAndStillRefreshes)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);
    program.clickRow(ctl::ListView_InstalledPrograms, rowOf(program, "Empty Command"));
    program.command(ctl::InstalledProgramsUninstallProgram);
    expectBox(program, "Confirm", "UNINSTALL Empty Command ?", IDYES);
    // After a failed launch the error box comes, and the expected text ends with a blank. The test
    // then still expects the refresh.
    expectBox(program, "Error", "ERROR I_WinExecAndWait32()\r\nUnable to execute ", IDOK);
    EXPECT_TRUE(program.waitForFillCount(2));
    EXPECT_NE(rowOf(program, "Empty Command"), -1);
}

TEST_F(InstalledProgramsGui, ForceDeleteRemovesTheKeyWithItsSubkeys)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);
    program.clickRow(ctl::ListView_InstalledPrograms, rowOf(program, "Nested Keys"));
    program.command(ctl::ForceDeleteRegistryKey1);
    expectBox(program, "Confirm", "Force Delete ?\r\nRegistry KEY: WinInfoTest.Nested", IDYES);
    ASSERT_TRUE(program.waitForFillCount(2));
    EXPECT_FALSE(keyExists("Nested"));
    EXPECT_EQ(rowOf(program, "Nested Keys"), -1);
    // Twin1 is the closest unrelated fixture, so its survival shows the delete stayed on the
    // chosen key.
    EXPECT_TRUE(keyExists("Twin1")) << "only the chosen key goes";

    // A key removed behind the program's back cannot be deleted: the error, then the refresh drops the row.
    const int twin = rowOf(program, "Twin");
    const std::string twinKey = program.rows(ctl::ListView_InstalledPrograms)[twin][3];
    RegDelete(UninstallKey() + "\\" + twinKey);
    program.clickRow(ctl::ListView_InstalledPrograms, twin);
    program.command(ctl::ForceDeleteRegistryKey1);
    expectBox(program, "Confirm", "Force Delete ?\r\nRegistry KEY: " + twinKey, IDYES);
    expectBox(program, "Error", "ERROR Remove Registry !", IDOK);
    ASSERT_TRUE(program.waitForFillCount(3));
    const std::vector<std::string> left = captions(program);
    // One Twin remains: the refresh dropped the externally deleted key's row and kept the other
    // twin.
    EXPECT_EQ(std::count(left.begin(), left.end(), "Twin"), 1);
}

} // namespace
