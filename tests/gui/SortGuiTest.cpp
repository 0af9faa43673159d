// Sorting a list of the real program by clicking its column headers with the
// mouse, against uninstall keys in the test prefix.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "app/ControlIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Input.h"
#include "tests/support/Fixtures.h"

using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

// Fixture programs: name, version. The versions put 9 before 10 only when compared as numbers.
const std::pair<const char*, const char*> kPrograms[] = {
    {"Sort Alpha", "10.0"}, {"Sort Beta", "9.5"}, {"Sort Gamma", "9.10"}, {"Sort Delta", "1.2.3"}};

// Builds the uninstall subkey from the caption without its first five characters ("Sort "), so
// "Sort Alpha" becomes ...\Uninstall\WinInfoSort.Alpha.
std::string keyName(const std::string& program) { return UninstallKey() + "\\WinInfoSort." + program.substr(5); }

// Makes the ScopedRegKey for the key before the .reg text writes DisplayName, DisplayVersion and
// UninstallString into it. The tests keep each returned pointer in a vector for their whole run.
std::unique_ptr<ScopedRegKey> addProgram(const std::string& name, const std::string& version)
{
    auto key = std::make_unique<ScopedRegKey>(keyName(name));
    // This path must match keyName's, since both build the subkey from the same name.substr(5)
    // suffix; a mismatch would write values under a key that no ScopedRegKey holds.
    RegImport("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WinInfoSort." +
              name.substr(5) + "]\r\n\"DisplayName\"=" + RegString(name) +
              "\r\n\"DisplayVersion\"=" + RegString(version) + "\r\n\"UninstallString\"=\"x.exe\"\r\n");
    return key;
}

// Our rows as the list shows them: program and version texts.
std::vector<std::string> ours(const ProgramUnderTest& program, size_t column)
{
    // Column 3 holds the key name. Only rows under a WinInfoSort. key are kept, so other programs
    // installed in the prefix cannot change the expected order.
    std::vector<std::string> texts;
    for (const auto& row : program.rows(ctl::ListView_InstalledPrograms))
        if (row[3].rfind("WinInfoSort.", 0) == 0) texts.push_back(row[column]);
    return texts;
}

using Texts = std::vector<std::string>;

TEST(SortGui, HeaderClicksSortTheRowsAndTheOrderHoldsAcrossRefresh)
{
    // The keys are written before the program starts, so its first fill already lists all four.
    std::vector<std::unique_ptr<ScopedRegKey>> keys;
    for (const auto& [name, version] : kPrograms) keys.push_back(addProgram(name, version));
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);
    const int list = ctl::ListView_InstalledPrograms;
    // Before any click the rows come in caption order. headerArrow 0 means no arrow; the later
    // checks read 1 as ascending and -1 as descending.
    EXPECT_EQ(ours(program, 0), (Texts{"Sort Alpha", "Sort Beta", "Sort Delta", "Sort Gamma"})) << "by caption";
    EXPECT_EQ(program.headerArrow(list, 1), 0);

    // The version sort compares part by part as numbers: 1.2.3 < 9.5 < 9.10 < 10.0. A plain text
    // comparison would put "1.2.3" first and "10.0" before "9.10" and "9.5".
    program.clickHeader(list, 1);
    // The version column shows the publisher (none here) before the version.
    EXPECT_EQ(ours(program, 1), (Texts{" 1.2.3", " 9.5", " 9.10", " 10.0"})) << "versions part by part";
    EXPECT_EQ(program.headerArrow(list, 1), 1);
    program.screenshot("sorted-by-version");

    // A second click on the same header reverses the order and turns the arrow to -1.
    program.clickHeader(list, 1);
    EXPECT_EQ(ours(program, 1), (Texts{" 10.0", " 9.10", " 9.5", " 1.2.3"}));
    EXPECT_EQ(program.headerArrow(list, 1), -1);

    // A new program lands where the chosen order puts it after Refresh.
    keys.push_back(addProgram("Sort Epsilon", "9.9"));
    // The count is read before Refresh, so the wait below needs one more fill than this and not
    // just any fill.
    const int fills = program.fillCount();
    program.clickButton(ctl::bRefresh);
    ASSERT_TRUE(program.waitForFillCount(fills + 1));
    // 9.9 goes between 9.10 and 9.5 because the second parts compare as 10 > 9 > 5. The descending
    // order chosen before Refresh still holds.
    EXPECT_EQ(ours(program, 1), (Texts{" 10.0", " 9.10", " 9.9", " 9.5", " 1.2.3"}));
    EXPECT_EQ(program.headerArrow(list, 1), -1);

    // Choosing another column sorts ascending by it and takes the arrow off the version column.
    program.clickHeader(list, 0);
    EXPECT_EQ(ours(program, 0), (Texts{"Sort Alpha", "Sort Beta", "Sort Delta", "Sort Epsilon", "Sort Gamma"}));
    EXPECT_EQ(program.headerArrow(list, 0), 1);
    EXPECT_EQ(program.headerArrow(list, 1), 0);
}

TEST(SortGui, TheKeyboardReachesTheSortThroughTheHeadersMenu)
{
    std::vector<std::unique_ptr<ScopedRegKey>> keys;
    for (const auto& [name, version] : kPrograms) keys.push_back(addProgram(name, version));
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);
    const int list = ctl::ListView_InstalledPrograms;
    // Selecting a row first puts the keyboard focus in the list, so the keys below go to it.
    program.clickRow(list, 0);
    // Shift+F10 gives the row's menu here; with Ctrl it is the header's.
    gui::pressKeys(program, {VK_CONTROL, VK_SHIFT, VK_F10});
    HWND menu = gui::waitForPopupMenu(program);
    ASSERT_TRUE(menu);
    // The first four menu items are the columns in order, so item 1 is the same column index that
    // headerArrow reads.
    gui::chooseMenuItem(menu, 1); // "Sort by Version"
    // The window handles the menu command before the list is read.
    program.sync();
    EXPECT_EQ(ours(program, 1), (Texts{" 1.2.3", " 9.5", " 9.10", " 10.0"}));
    EXPECT_EQ(program.headerArrow(list, 1), 1);

    gui::pressKeys(program, {VK_CONTROL, VK_SHIFT, VK_F10});
    menu = gui::waitForPopupMenu(program);
    ASSERT_TRUE(menu);
    gui::chooseMenuItem(menu, 5); // past the four columns: "Descending"
    program.sync();
    EXPECT_EQ(ours(program, 1), (Texts{" 10.0", " 9.10", " 9.5", " 1.2.3"}));

    // Ctrl+Shift+C copies the rows as they are shown.
    const DWORD sequence = GetClipboardSequenceNumber();
    gui::pressKeys(program, {VK_CONTROL, VK_SHIFT, 'C'});
    ASSERT_TRUE(gui::waitForClipboardChange(sequence));
    const std::string copied = gui::clipboardText();
    // Descending by version gives Alpha 10.0, Gamma 9.10, Beta 9.5, Delta 1.2.3, so the names must
    // appear in the copied text in that order.
    EXPECT_LT(copied.find("Sort Alpha"), copied.find("Sort Gamma"));
    EXPECT_LT(copied.find("Sort Gamma"), copied.find("Sort Beta"));
    EXPECT_LT(copied.find("Sort Beta"), copied.find("Sort Delta"));
}

TEST(SortGui, ARightClickOnTheHeaderOpensItsSortMenu)
{
    std::vector<std::unique_ptr<ScopedRegKey>> keys;
    for (const auto& [name, version] : kPrograms) keys.push_back(addProgram(name, version));
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(4);
    const int list = ctl::ListView_InstalledPrograms;
    // The right button goes down and up over the first column's header item.
    HWND header = reinterpret_cast<HWND>(SendMessageA(program.control(list), LVM_GETHEADER, 0, 0));
    RECT bounds{};
    GetWindowRect(header, &bounds);
    // The main window is brought to the front so that the synthetic button events reach it and not
    // another window.
    SetForegroundWindow(program.main());
    program.sync();
    // Twenty pixels in from the header's left edge lands inside the first column's item, halfway
    // down.
    SetCursorPos(bounds.left + 20, (bounds.top + bounds.bottom) / 2);
    INPUT click[2]{};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    // Both events are passed in one SendInput call, so no other input can come between the press
    // and the release.
    SendInput(2, click, sizeof(INPUT));
    HWND menu = gui::waitForPopupMenu(program);
    ASSERT_TRUE(menu) << "the header's menu opened";
    gui::chooseMenuItem(menu, 1); // "Sort by Version"
    program.sync();
    EXPECT_EQ(ours(program, 1), (Texts{" 1.2.3", " 9.5", " 9.10", " 10.0"}));
    EXPECT_EQ(program.headerArrow(list, 1), 1);
}

// The WinInfo list's order carries its meaning, so a header click must leave both its rows and its
// arrow unchanged.
TEST(SortGui, ListsWhoseOrderIsTheirMeaningStayAsTheyAre)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    const auto before = program.rows(ctl::ListView_WinInfo);
    // More than two rows are required, so that an unchanged order actually proves something.
    ASSERT_GT(before.size(), 2u);
    program.clickHeader(ctl::ListView_WinInfo, 0);
    EXPECT_EQ(program.rows(ctl::ListView_WinInfo), before);
    EXPECT_EQ(program.headerArrow(ctl::ListView_WinInfo, 0), 0);
}

} // namespace
