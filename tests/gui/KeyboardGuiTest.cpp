// The keyboard through the real program: copying rows, the popup menu keys,
// changing the page and the tab order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/ControlIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/gui/Input.h"
#include "tests/support/Fixtures.h"

using gui::expectBox;
using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

// The per-user Run key; setValues writes the two test entries under it, and every expected
// clipboard row ends with this path as its third column, Key Location.
const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Gives every test two known AutoRun entries, found later by their titles, and deletes them again
// when the test ends.
class KeyboardGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deleting first clears entries left by an earlier run that stopped before TearDown, so
        // the import that follows always starts from no values.
        setValues(false);
        setValues(true);
    }
    void TearDown() override { setValues(false); }

    // Builds one .reg text for both values. With present true each value is written as a string;
    // with false it is written as "-", which in the .reg format deletes the value. The Zeta
    // command holds a comma and a space, so the copy must keep them inside one column.
    static void setValues(bool present)
    {
        RegImport("[HKEY_CURRENT_USER\\" + kRun + "]\r\n" + RegString("WinInfoTest Copy Zeta") + "=" +
                  (present ? RegString("C:\\zeta.exe /a, /b") : "-") + "\r\n" + RegString("WinInfoTest Copy alpha") +
                  "=" + (present ? RegString("alpha.exe") : "-") + "\r\n");
    }

    // Joins one row's cell texts with tabs and ends with CRLF, the layout the copies are expected
    // to have: {"a", "b"} gives "a\tb\r\n", and an empty row gives just "\r\n".
    static std::string joined(const std::vector<std::string>& texts)
    {
        std::string line;
        for (size_t i = 0; i < texts.size(); ++i) line += (i ? "\t" : "") + texts[i];
        return line + "\r\n";
    }

    // The focused control of the program, as its own thread sees it.
    static int focusedId(const ProgramUnderTest& program)
    {
        // Reading the program's GUI thread gives its focus even though the focus belongs to
        // another process; the zeroed struct leaves hwndFocus null if the call fails, and the
        // result is then 0.
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(program.main(), nullptr), &info);
        return info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0;
    }
};

TEST_F(KeyboardGui, CtrlCCopiesTheSelectedRowAndCtrlShiftCTheWholeList)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    // Tab 2 is AutoRun, whose list holds the two entries written in SetUp.
    program.clickTab(2);
    const int row = gui::rowOf(program, ctl::ListView_AutoRun, "WinInfoTest Copy Zeta");
    ASSERT_GE(row, 0);
    program.clickRow(ctl::ListView_AutoRun, row);

    // The sequence number taken before the key press lets waitForClipboardChange tell a new copy
    // from whatever was on the clipboard already.
    DWORD sequence = GetClipboardSequenceNumber();
    gui::pressKeys(program, {VK_CONTROL, 'C'});
    ASSERT_TRUE(gui::waitForClipboardChange(sequence)) << "nothing was copied";
    const std::string expectedRow = "WinInfoTest Copy Zeta\tC:\\zeta.exe /a, /b\t" + kRun + "\r\n";
    EXPECT_EQ(gui::clipboardText(), expectedRow);
    // Both the ANSI and the Unicode clipboard formats must hold the same row; widening byte by
    // byte is exact here because the expected text is plain ASCII.
    EXPECT_EQ(gui::clipboardUnicodeText(), std::wstring(expectedRow.begin(), expectedRow.end()));

    sequence = GetClipboardSequenceNumber();
    gui::pressKeys(program, {VK_CONTROL, VK_SHIFT, 'C'});
    ASSERT_TRUE(gui::waitForClipboardChange(sequence));
    // The whole-list copy starts with the column captions, then every row as the list shows it
    // now, so the expectation follows the list's own order instead of fixing one.
    std::string expectedList = "Program Title\tCommand\tKey Location\r\n";
    for (const auto& shown : program.rows(ctl::ListView_AutoRun)) expectedList += joined(shown);
    EXPECT_EQ(gui::clipboardText(), expectedList);
    // The two test rows must sit next to each other, alpha first, with Zeta's exact copied row
    // right after it.
    EXPECT_NE(expectedList.find("WinInfoTest Copy alpha\talpha.exe\t" + kRun + "\r\n" + expectedRow), std::string::npos)
        << "the rows in the order shown";

    // The General list shows two columns: a copy holds two texts.
    program.clickTab(0);
    // Row 0 of General is clicked and Ctrl+C pressed even when the list is empty; the copied text
    // is checked only when there are rows.
    program.clickRow(ctl::ListView_WinInfo, 0);
    sequence = GetClipboardSequenceNumber();
    gui::pressKeys(program, {VK_CONTROL, 'C'});
    const auto general = program.rows(ctl::ListView_WinInfo);
    if (!general.empty()) {
        ASSERT_TRUE(gui::waitForClipboardChange(sequence));
        EXPECT_EQ(gui::clipboardText(), joined(general[0]));
    }
    // None of the three copies, including one over an empty General list, may raise a message box.
    gui::expectNoBox(program);
}

TEST_F(KeyboardGui, ShiftF10OpensTheRowsMenuAndItsItemActsOnThatRow)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(2);
    // The popup menu must belong to a selected row, so Zeta is clicked first.
    program.clickRow(ctl::ListView_AutoRun, gui::rowOf(program, ctl::ListView_AutoRun, "WinInfoTest Copy Zeta"));
    gui::pressKeys(program, {VK_SHIFT, VK_F10});
    HWND menu = gui::waitForPopupMenu(program);
    ASSERT_TRUE(menu) << "Shift+F10 opened no menu";
    RECT list{}, at{};
    GetWindowRect(program.control(ctl::ListView_AutoRun), &list);
    GetWindowRect(menu, &at);
    // The menu's top-left corner must fall inside the list and below its top edge, which is where
    // the selected row is.
    EXPECT_TRUE(at.left >= list.left && at.left < list.right && at.top > list.top && at.top < list.bottom)
        << "the menu opens at the row";
    // Answering No keeps the entry, so the second half can pick the same row again.
    gui::chooseMenuItem(menu, 0); // "Uninstall Program"
    expectBox(program, "Confirm", "REMOVE WinInfoTest Copy Zeta ?", IDNO);

    // The menu key does the same.
    program.clickRow(ctl::ListView_AutoRun, gui::rowOf(program, ctl::ListView_AutoRun, "WinInfoTest Copy Zeta"));
    gui::pressKeys(program, {VK_APPS});
    menu = gui::waitForPopupMenu(program);
    ASSERT_TRUE(menu) << "the menu key opened no menu";
    gui::chooseMenuItem(menu, 0);
    expectBox(program, "Confirm", "REMOVE WinInfoTest Copy Zeta ?", IDNO);
    // After sync every posted message has been handled; a fill count of 1 means declining the
    // removal refilled nothing.
    program.sync();
    EXPECT_EQ(program.fillCount(), 1);

    // No row selected (Processes before "Show Programs"): the menu at the list's corner, the item asks for a row.
    program.clickTab(3);
    HWND processes = program.control(ctl::ListView_RunningProcess);
    // A raw click at client point (40, 60) of the Processes list, which has no rows before Show
    // Programs, gives the list the focus without selecting anything.
    PostMessageA(processes, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 60));
    PostMessageA(processes, WM_LBUTTONUP, 0, MAKELPARAM(40, 60));
    // The driver's sync is a sent message, which overtakes the posted click: wait for the focus.
    for (const DWORD start = GetTickCount(); focusedId(program) != ctl::ListView_RunningProcess;) {
        if (GetTickCount() - start > 5000) break;
        program.sync();
        Sleep(20);
    }
    ASSERT_EQ(focusedId(program), ctl::ListView_RunningProcess);
    gui::pressKeys(program, {VK_SHIFT, VK_F10});
    menu = gui::waitForPopupMenu(program);
    ASSERT_TRUE(menu);
    GetWindowRect(processes, &list);
    GetWindowRect(menu, &at);
    // With no row to open at, the menu must be within 4 pixels of the list's top-left corner on
    // both axes.
    EXPECT_LE(std::abs(at.left - list.left), 4) << at.left << " vs " << list.left;
    EXPECT_LE(std::abs(at.top - list.top), 4) << at.top << " vs " << list.top;
    gui::chooseMenuItem(menu, 1); // "Properties"
    // Properties needs a row, so with none selected the program answers with an error box.
    expectBox(program, "Error", "Please Select an Item !", IDOK);
}

TEST_F(KeyboardGui, CtrlTabChangesThePageBothWays)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    ASSERT_EQ(program.currentTab(), 0);
    // Ctrl+Tab moves forward and Ctrl+Shift+Tab back, both wrapping over the nine tabs: the
    // presses go 0, 1, 0, 8, 0.
    gui::pressKeys(program, {VK_CONTROL, VK_TAB});
    EXPECT_EQ(program.currentTab(), 1);
    // The page change also swaps which list is visible, not just the highlighted tab.
    EXPECT_TRUE(IsWindowVisible(program.control(ctl::ListView_WindowsSTARTUP)));
    EXPECT_FALSE(IsWindowVisible(program.control(ctl::ListView_WinInfo)));
    gui::pressKeys(program, {VK_CONTROL, VK_SHIFT, VK_TAB});
    EXPECT_EQ(program.currentTab(), 0);
    gui::pressKeys(program, {VK_CONTROL, VK_SHIFT, VK_TAB});
    EXPECT_EQ(program.currentTab(), 8) << "from the first page back to the last";
    gui::pressKeys(program, {VK_CONTROL, VK_TAB});
    EXPECT_EQ(program.currentTab(), 0);
}

TEST_F(KeyboardGui, TheTabKeyReachesEveryControlOfEachPage)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    // The tab control and the three bottom buttons must be reachable from every page.
    const std::set<int> bottom = {ctl::PageControl1, ctl::bOptions, ctl::bRefresh, ctl::bExit};
    // One set per page, indexed like clickTab; each holds the controls of that page alone.
    const std::vector<std::set<int>> pages = {
        {ctl::ListView_WinInfo},
        {ctl::ListView_WindowsSTARTUP},
        {ctl::ListView_AutoRun},
        {ctl::Button1, ctl::ListView_RunningProcess},
        {ctl::ListView_InstalledPrograms},
        {ctl::ListView_DriveInfo},
        {ctl::ListView_PrinterInfo},
        {ctl::eTCP_IP, ctl::eTCP_Port, ctl::Button4, ctl::Button5, ctl::ListView_TCPInfo},
        {ctl::Button3, ctl::Button2, ctl::Button6, ctl::StaticText1, ctl::StaticText1 + 1, ctl::StaticText1 + 2,
         ctl::StaticText1 + 3, ctl::StaticText1 + 4, ctl::StaticText1 + 5, ctl::StaticText1 + 6, ctl::StaticText1 + 7,
         ctl::StaticText1 + 8, ctl::StaticText1 + 9},
    };
    for (size_t page = 0; page < pages.size(); ++page) {
        program.clickTab(static_cast<int>(page));
        std::set<int> reached;
        // Twenty presses cover the largest page, Tools with 13 controls plus the 4 bottom ones, so
        // the focus goes round at least once; the set counts each control once however often it is
        // reached.
        for (int press = 0; press < 20; ++press) {
            gui::pressKeys(program, {VK_TAB});
            reached.insert(focusedId(program));
        }
        std::set<int> expected = bottom;
        expected.insert(pages[page].begin(), pages[page].end());
        // Only reaching every expected control is checked, not their order; extra ids, including 0
        // for no focus, do not fail the test.
        for (int id : expected) EXPECT_TRUE(reached.count(id)) << "page " << page << " never reaches control " << id;
    }
}

} // namespace
