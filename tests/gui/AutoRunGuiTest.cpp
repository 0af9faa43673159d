// The AutoRun page of the real program against Run values in all three roots:
// its sorted rows and the removal with every answer a user can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "app/ControlIds.h"
#include "platform/RegKey.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/support/Fixtures.h"

using gui::expectBox;
using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string kRunServices = "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";

// Key (as a .reg file names it), value name, .reg data; enumerated in this order.
const std::vector<std::array<std::string, 3>> kValues = {
    {"HKEY_LOCAL_MACHINE\\" + kRun, "WinInfoTest Zeta", "\"C:\\\\zeta.exe\""},
    {"HKEY_LOCAL_MACHINE\\" + kRun, "WinInfoTest Twin", "\"C:\\\\machine.exe\""},
    {"HKEY_LOCAL_MACHINE\\" + kRun, "WinInfoTest Blank", "\"  \""},
    {"HKEY_LOCAL_MACHINE\\" + kRun, "WinInfoTest Number", "dword:00000007"},
    {"HKEY_CURRENT_USER\\" + kRun, "WinInfoTest Twin", "\"C:\\\\user.exe /min\""},
    {"HKEY_CURRENT_USER\\" + kRun, "WinInfoTest alpha", "\"alpha.exe\""},
    {"HKEY_CURRENT_USER\\" + kRunServices, "WinInfoTest Gone", "\"gone.exe\""},
    {"HKEY_USERS\\.Default\\" + kRun, "WinInfoTest Mid", "\"\""},
};

// Builds one .reg body for all the values. With Remove, each data becomes "-", which deletes the
// value and leaves its key in place.
void importValues(bool remove)
{
    std::string body;
    for (const auto& [key, name, data] : kValues)
        body += "[" + key + "]\r\n" + RegString(name) + "=" + (remove ? "-" : data) + "\r\n";
    RegImport(body);
}

class AutoRunGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removing first clears values a previous run left behind, so each test starts from
        // exactly these eight values.
        importValues(true);
        importValues(false);
    }
    void TearDown() override { importValues(true); }

    // Keeps only rows whose title starts with "WinInfoTest ", so autostart entries already on the
    // machine don't change the counts.
    static std::vector<std::vector<std::string>> ourRows(ProgramUnderTest& program)
    {
        std::vector<std::vector<std::string>> ours;
        for (const auto& row : program.rows(ctl::ListView_AutoRun))
            if (row[0].rfind("WinInfoTest ", 0) == 0) ours.push_back(row);
        return ours;
    }
    // Returns the index of the first row matching both title and command, or -1; the command tells
    // the two Twin rows apart.
    static int rowOf(ProgramUnderTest& program, const std::string& caption, const std::string& command)
    {
        const auto rows = program.rows(ctl::ListView_AutoRun);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i][0] == caption && rows[i][1] == command) return static_cast<int>(i);
        return -1;
    }
    // Empty when the key or the value is missing, which is how the tests check a removal.
    static std::optional<std::string> value(HKEY root, const std::string& key, const std::string& name)
    {
        return RegKey::open(root, key, KEY_READ).tryReadText(name);
    }
};

TEST_F(AutoRunGui, RowsInTitleOrderWithCommandAndKeyOnly)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(2);
    // Sorted by title like lstrcmp, whatever the order of keys and values; the root number has no column.
    const std::vector<std::vector<std::string>> expected = {
        {"WinInfoTest alpha", "alpha.exe", kRun},      {"WinInfoTest Gone", "gone.exe", kRunServices},
        {"WinInfoTest Mid", "", ".Default\\" + kRun},  {"WinInfoTest Number", "7", kRun},
        {"WinInfoTest Twin", "C:\\machine.exe", kRun}, {"WinInfoTest Twin", "C:\\user.exe /min", kRun},
        {"WinInfoTest Zeta", "C:\\zeta.exe", kRun},
    };
    // The expected rows leave out Blank, whose data is only spaces, while Mid with empty data
    // keeps a row, and the DWORD shows as "7". "alpha" comes before "Gone" in lstrcmp's linguistic
    // order, where byte order would put "G" first.
    auto rows = ourRows(program);
    ASSERT_EQ(rows.size(), expected.size());
    std::sort(rows.begin() + 4, rows.begin() + 6); // the twins may come in either order
    EXPECT_EQ(rows, expected);
    program.screenshot("autorun-fixtures");
    EXPECT_TRUE(program.popupMenuOpensOnRow(ctl::ListView_AutoRun, rowOf(program, "WinInfoTest Zeta", "C:\\zeta.exe")));
}

TEST_F(AutoRunGui, RemovalAsksAndTakesTheValueFromItsOwnRootOnly)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(2);

    // Selects the HKCU Twin by its command, since both Twin rows share the title.
    program.clickRow(ctl::ListView_AutoRun, rowOf(program, "WinInfoTest Twin", "C:\\user.exe /min"));
    program.command(ctl::AutoRunUninstallProgram);
    expectBox(program, "Confirm", "REMOVE WinInfoTest Twin ?", IDNO);
    program.sync();
    // A fill count of 1 is the fill at start-up; a No answer must not refill the list.
    EXPECT_EQ(program.fillCount(), 1) << "No refreshes nothing";
    EXPECT_TRUE(value(HKEY_CURRENT_USER, kRun, "WinInfoTest Twin"));

    program.command(ctl::AutoRunUninstallProgram);
    expectBox(program, "Confirm", "REMOVE WinInfoTest Twin ?", IDYES);
    ASSERT_TRUE(program.waitForFillCount(2));
    EXPECT_FALSE(value(HKEY_CURRENT_USER, kRun, "WinInfoTest Twin"));
    // The HKLM value of the same name survives, so removal goes by the row's own root and key, not
    // by the name alone.
    EXPECT_EQ(value(HKEY_LOCAL_MACHINE, kRun, "WinInfoTest Twin"), "C:\\machine.exe");
    EXPECT_EQ(rowOf(program, "WinInfoTest Twin", "C:\\user.exe /min"), -1);
    EXPECT_NE(rowOf(program, "WinInfoTest Twin", "C:\\machine.exe"), -1);

    // A double-click runs the same action; this value lives under the default profile.
    program.doubleClickRow(ctl::ListView_AutoRun, rowOf(program, "WinInfoTest Mid", ""));
    expectBox(program, "Confirm", "REMOVE WinInfoTest Mid ?", IDYES);
    ASSERT_TRUE(program.waitForFillCount(3));
    EXPECT_FALSE(value(HKEY_USERS, ".Default\\" + kRun, "WinInfoTest Mid"));
    EXPECT_EQ(rowOf(program, "WinInfoTest Mid", ""), -1);
    // Seven rows less the two removed.
    EXPECT_EQ(ourRows(program).size(), 5u);
    program.screenshot("autorun-after-removal");
}

TEST_F(AutoRunGui, AValueRemovedMeanwhileReportsAndTheRefreshDropsIt)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(2);
    // The value is deleted behind the program's back after its list was filled, so its row still
    // shows it.
    RegImport("[HKEY_CURRENT_USER\\" + kRunServices + "]\r\n\"WinInfoTest Gone\"=-\r\n");
    program.clickRow(ctl::ListView_AutoRun, rowOf(program, "WinInfoTest Gone", "gone.exe"));
    program.command(ctl::AutoRunUninstallProgram);
    expectBox(program, "Confirm", "REMOVE WinInfoTest Gone ?", IDYES);
    // The failed removal reports an error and still refreshes, and the refresh drops the stale
    // row.
    expectBox(program, "Error", "ERROR Remove Registry !", IDOK);
    ASSERT_TRUE(program.waitForFillCount(2));
    EXPECT_EQ(rowOf(program, "WinInfoTest Gone", "gone.exe"), -1);
    EXPECT_EQ(ourRows(program).size(), 6u);
}

TEST_F(AutoRunGui, WithoutASelectionTheActionAsksForOne)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(2);
    // Each listed action, run with no row selected, must ask for a selection and change nothing,
    // as the unchanged fill count and row count confirm.
    gui::expectEachAsksForASelection(program, ctl::ListView_AutoRun, {ctl::AutoRunUninstallProgram});
    EXPECT_EQ(program.fillCount(), 1);
    EXPECT_EQ(ourRows(program).size(), 7u);
}

} // namespace
