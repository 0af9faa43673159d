// Names in Cyrillic, CJK, Greek and an emoji as the user meets them: in the
// window's lists (read back as UTF-16 from the control), in the text report
// (UTF-8) and in the JSON report; Installed Programs from both registry views
// and the user's own key, AutoRun from both views with the 32-bit one's real
// location, and Force Delete of one of two namesakes in different views.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ControlIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/gui/Input.h"
#include "tests/support/Fixtures.h"
#include "tests/support/WideRegistry.h"

using gui::expectBox;
using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

// Run-value name as written to the registry, and as compared with the UTF-16 text read back from
// the clipboard.
const std::wstring kRunName = L"WinInfoTest \u0420\u0443\u0441";
// Same name as kRunName in the narrow form the test compares against: list cells read back as
// UTF-8, and the bytes of both reports.
const std::string kRunNameUtf8 = "WinInfoTest \xD0\xA0\xD1\x83\xD1\x81";

class Utf8Gui : public ::testing::Test {
protected:
    // One key path shared by all three Installed Programs entries, so their key-name column is
    // identical and only the registry view or hive tells them apart.
    const std::wstring key_ = kWideUninstallKey + L"\\" + kWideTestName;
    // Entry in the 64-bit view, and the only one with a publisher and version, which appear
    // together in the second column.
    WideKey machine64_{HKEY_LOCAL_MACHINE,
                       key_,
                       KEY_WOW64_64KEY,
                       {{L"DisplayName", kWideTestName + L" 64"},
                        {L"UninstallString", L"u64.exe"},
                        {L"Publisher", L"\u0395\u03C4\u03B1\u03B9\u03C1\u03B5\u03AF\u03B1"},
                        {L"DisplayVersion", L"1.0"}}};
    // Same path in the 32-bit view; it has no publisher or version, so its second column is a lone
    // space.
    WideKey machine32_{HKEY_LOCAL_MACHINE,
                       key_,
                       KEY_WOW64_32KEY,
                       {{L"DisplayName", kWideTestName + L" 32"}, {L"UninstallString", L"u32.exe"}}};
    WideKey user_{
        HKEY_CURRENT_USER, key_, 0, {{L"DisplayName", kWideTestName + L" user"}, {L"UninstallString", L"user.exe"}}};
    // AutoRun value written only in the 32-bit view of the machine Run key; the first test expects
    // the list to report it at its Wow6432Node location.
    WideValue run32_{HKEY_LOCAL_MACHINE, kWideRunKey, KEY_WOW64_32KEY, kRunName, L"C:\\\u6F22.exe"};
    TempFolder folder_{"utf8-gui"};
};

// Copies the rows whose first cell begins with prefix, keeping the list's order, so comparisons
// ignore entries that are not the fixture's; an empty result means none matched.
std::vector<std::vector<std::string>> rowsStartingWith(ProgramUnderTest& program, int listId, const std::string& prefix)
{
    std::vector<std::vector<std::string>> ours;
    for (const auto& row : program.rows(listId))
        if (row[0].starts_with(prefix)) ours.push_back(row);
    return ours;
}

TEST_F(Utf8Gui, NamesAsTheyAreInTheListsAndBothReports)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);
    const auto programs = rowsStartingWith(program, ctl::ListView_InstalledPrograms, "WinInfoTest ");
    // Columns are name, publisher and version joined by a space, uninstall string, and key name;
    // the vectors are compared in order, so the list must show 32, then 64, then user.
    const std::vector<std::vector<std::string>> expected = {
        {kWideTestNameUtf8 + " 32", " ", "u32.exe", kWideTestNameUtf8},
        {kWideTestNameUtf8 + " 64", "\xCE\x95\xCF\x84\xCE\xB1\xCE\xB9\xCF\x81\xCE\xB5\xCE\xAF\xCE\xB1 1.0", "u64.exe",
         kWideTestNameUtf8},
        {kWideTestNameUtf8 + " user", " ", "user.exe", kWideTestNameUtf8},
    };
    EXPECT_EQ(programs, expected);
    const int row = gui::rowOf(program, ctl::ListView_InstalledPrograms, kWideTestNameUtf8 + " 64");
    ASSERT_GE(row, 0);
    // cellWide reads the control's own UTF-16 text, so this checks the stored characters and not
    // only the narrow conversion that rows returns.
    EXPECT_EQ(program.cellWide(ctl::ListView_InstalledPrograms, row, 0), kWideTestName + L" 64");
    EXPECT_EQ(program.cellWide(ctl::ListView_InstalledPrograms, row, 3), kWideTestName);
    program.screenshot("utf8-installed-programs");

    program.clickTab(2);
    const auto autoRun = rowsStartingWith(program, ctl::ListView_AutoRun, "WinInfoTest ");
    // Exactly one row has the prefix, since the run value exists only in the 32-bit view.
    ASSERT_EQ(autoRun.size(), 1u);
    EXPECT_EQ(autoRun[0], (std::vector<std::string>{kRunNameUtf8, "C:\\\xE6\xBC\xA2.exe",
                                                    "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run"}));
    program.screenshot("utf8-autorun");

    // Ctrl+C puts the row on the clipboard in Unicode too, names whole.
    program.clickRow(ctl::ListView_AutoRun, gui::rowOf(program, ctl::ListView_AutoRun, kRunNameUtf8));
    // Taken before the keystroke so that waitForClipboardChange waits for this copy rather than
    // accepting whatever was already on the clipboard.
    const DWORD sequence = GetClipboardSequenceNumber();
    gui::pressKeys(program, {VK_CONTROL, 'C'});
    ASSERT_TRUE(gui::waitForClipboardChange(sequence)) << "nothing was copied";
    // The copied row is its three cells joined by tabs and ended with CRLF.
    EXPECT_EQ(gui::clipboardUnicodeText(),
              kRunName + L"\tC:\\\u6F22.exe\tSoftware\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run\r\n");
    program.close();

    // The reports carry the same names, the text one as UTF-8 without a mark.
    const std::string text = folder_ / "report.txt", json = folder_ / "report.json";
    // Each report comes from a separate command-line run that must exit with 0; the second run
    // asks for JSON with /format:json.
    ASSERT_EQ(fixtures::Run("\"" + ProgramExe() + "\" /report \"" + text + "\""), 0);
    ASSERT_EQ(fixtures::Run("\"" + ProgramExe() + "\" /report \"" + json + "\" /format:json"), 0);
    const std::string textReport = ReadTextFile(text), jsonReport = ReadTextFile(json);
    EXPECT_FALSE(textReport.starts_with("\xEF\xBB\xBF"));
    for (const std::string& name :
         {kWideTestNameUtf8 + " 32", kWideTestNameUtf8 + " 64", kWideTestNameUtf8 + " user", kRunNameUtf8}) {
        EXPECT_NE(textReport.find(name), std::string::npos) << name;
        // Searched for with its quotes, so the JSON must carry the name whole and unescaped as a
        // string value.
        EXPECT_NE(jsonReport.find("\"" + name + "\""), std::string::npos) << name;
    }
    // The publisher from the 64-bit key must appear as the Publisher field, with exactly this
    // spacing.
    EXPECT_NE(jsonReport.find("\"Publisher\": \"\xCE\x95\xCF\x84\xCE\xB1\xCE\xB9\xCF\x81\xCE\xB5\xCE\xAF\xCE\xB1\""),
              std::string::npos);
}

TEST_F(Utf8Gui, ForceDeleteRemovesOnlyItsOwnViewsKey)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);
    // The 32 row is one of three entries that share the key name kWideTestName.
    const int row = gui::rowOf(program, ctl::ListView_InstalledPrograms, kWideTestNameUtf8 + " 32");
    ASSERT_GE(row, 0);
    program.clickRow(ctl::ListView_InstalledPrograms, row);
    program.command(ctl::ForceDeleteRegistryKey1);
    // The confirmation names only the key, which is the same for all three entries, and is
    // answered Yes.
    expectBox(program, "Confirm", "Force Delete ?\r\nRegistry KEY: " + kWideTestNameUtf8, IDYES);
    program.sync();
    // Only the 32-bit view's key is removed; the 64-bit namesake and the user's key remain.
    EXPECT_FALSE(machine32_.exists());
    EXPECT_TRUE(machine64_.exists());
    EXPECT_TRUE(user_.exists());
    // The list then holds the other two, still in the order 64, then user.
    const auto programs = rowsStartingWith(program, ctl::ListView_InstalledPrograms, "WinInfoTest ");
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0][0], kWideTestNameUtf8 + " 64");
    EXPECT_EQ(programs[1][0], kWideTestNameUtf8 + " user");
}

} // namespace
