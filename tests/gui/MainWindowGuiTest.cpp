// The real program as its user meets it: the window, its pages and the bottom bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/ControlIds.h"
#include "tests/gui/Driver.h"
#include "tests/support/Fixtures.h"

using gui::ProgramUnderTest;

namespace {

// The expected look of one list view: its control id, the index of its page, its column captions
// and widths, and its panel text.
struct ExpectedList {
    int id;
    int page;
    std::vector<ProgramUnderTest::Column> columns;
    const char* panel; // explanatory panel text, or null
};

// Page numbers follow the tab order checked in TabsInOrderOpeningOnGeneral; General and TCP Port
// have no panel, and ListColumnsAndPanels then expects no panel control at all.
const std::vector<ExpectedList> kLists = {
    {ctl::ListView_WinInfo, 0, {{"Description", 130}, {"Information", 600}}, nullptr},
    {ctl::ListView_WindowsSTARTUP,
     1,
     {{"Program", 180}, {"Target", 150}, {"Arguments", 100}, {"Description", 150}},
     "Programs in Windows STARTUP Folder.\r\nMouse Right Click for Options."},
    {ctl::ListView_AutoRun,
     2,
     {{"Program Title", 150}, {"Command", 300}, {"Key Location", 300}},
     "AUTO-RUN are programs automatically executed everytime Windows starts up.\r\nMouse Right Click for Options"},
    {ctl::ListView_RunningProcess,
     3,
     {{"Program", 120}, {"Full Path", 250}, {"Owner", 100}, {"Description", 80}},
     "The following displays all running processes in memory.\r\nMouse Right Click for Options."},
    {ctl::ListView_InstalledPrograms,
     4,
     {{"Program", 220}, {"Version", 180}, {"Uninstall", 180}, {"RegKey", 120}},
     "The following displays all Installed programs (which are removable by design).\r\nMouse Right Click for "
     "Options."},
    {ctl::ListView_DriveInfo,
     5,
     {{"Drive", 80}, {"Drive Information", 200}, {"Serial", 100}, {"Size (Free Space)", 150}},
     "The following displays all disk-drives and available FREE space."},
    {ctl::ListView_PrinterInfo,
     6,
     {{"Printer Description", 300}, {"Remarks", 100}},
     "The following displays all Installed Printer."},
    {ctl::ListView_TCPInfo, 7, {{"Description", 300}, {"Remarks", 100}}, nullptr},
};

// Returns the child's bounds in the parent's client coordinates: GetWindowRect gives screen
// coordinates, and MapWindowPoints with a null source converts both corners at once by reading the
// RECT as two POINTs.
RECT childRect(HWND parent, HWND child)
{
    RECT bounds;
    GetWindowRect(child, &bounds);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// One program for the checks of what the window shows; each concern is a test
// of its own, so one that fails does not hide the others.
class MainWindowLook : public ::testing::Test {
protected:
    // One program for the whole suite, started before its first test and closed after its last, so
    // every test here sees the state the others leave behind, including the current tab.
    static void SetUpTestSuite() { program_ = std::make_unique<ProgramUnderTest>(fixtures::ProgramExe()); }
    static void TearDownTestSuite() { program_.reset(); }
    // Every test stops at once when the window is missing instead of reaching for controls of a
    // window that is not there.
    void SetUp() override { ASSERT_TRUE(program_->main()) << "the main window did not open"; }

    static ProgramUnderTest& program() { return *program_; }

private:
    static inline std::unique_ptr<ProgramUnderTest> program_;
};

TEST_F(MainWindowLook, CaptionSizeAndFirstFill)
{
    EXPECT_EQ(program().text(program().main()), "Windows INFO @ Lumora - Release 03/07/2023");
    RECT client;
    GetClientRect(program().main(), &client);
    // The client area, without frame and caption, must be exactly 810 by 450.
    EXPECT_EQ(client.right, 810);
    EXPECT_EQ(client.bottom, 450);
    // Holds only because no test of this suite presses Refresh; a refill would raise the count on
    // the shared program.
    EXPECT_EQ(program().fillCount(), 1) << "the window shows after the first fill";
}

TEST_F(MainWindowLook, TabsInOrderOpeningOnGeneral)
{
    EXPECT_EQ(program().tabCaptions(),
              (std::vector<std::string>{"General", "StartUp", "AutoRun", "Processes", "Installed Programs", "Drives",
                                        "Printers", "TCP Port", "Tools"}));
    EXPECT_EQ(program().currentTab(), 0) << "the window opens on General";
}

TEST_F(MainWindowLook, ListColumnsAndPanels)
{
    for (const ExpectedList& list : kLists) {
        // The loop below is bounded by the shorter of the two lists, so a wrong column count is
        // reported once by the size check and never reads past either vector.
        const auto columns = program().columns(list.id);
        EXPECT_EQ(columns.size(), list.columns.size()) << list.id;
        for (size_t i = 0; i < std::min(columns.size(), list.columns.size()); ++i) {
            EXPECT_EQ(columns[i].caption, list.columns[i].caption);
            EXPECT_EQ(columns[i].width, list.columns[i].width) << columns[i].caption;
        }
        // Each page's panel has the id FirstPanel plus the page index; a list with no panel text
        // expects no such control at all.
        HWND panel = program().control(ctl::FirstPanel + list.page);
        if (list.panel) {
            EXPECT_EQ(program().text(panel), list.panel);
        } else {
            EXPECT_EQ(panel, nullptr) << list.id;
        }
    }
}

TEST_F(MainWindowLook, BottomBar)
{
    EXPECT_EQ(program().text(program().control(ctl::Label1)),
              "IMPORTANT: This program might require to RUN AS ADMINISTRATOR");
    // The three buttons share top 416 and size 81 by 25 and stand 88 pixels apart: 544, 632 and
    // 720.
    const struct {
        int id;
        const char* caption;
        int left;
    } buttons[] = {{ctl::bOptions, "&Options", 544}, {ctl::bRefresh, "Refresh", 632}, {ctl::bExit, "Exit", 720}};
    for (const auto& button : buttons) {
        HWND control = program().control(button.id);
        EXPECT_EQ(program().text(control), button.caption);
        const RECT bounds = childRect(program().main(), control);
        EXPECT_EQ(bounds.left, button.left);
        EXPECT_EQ(bounds.top, 416);
        EXPECT_EQ(bounds.right - bounds.left, 81);
        EXPECT_EQ(bounds.bottom - bounds.top, 25);
    }
    // The warning label sits at the left edge, 8 pixels lower than the buttons' top.
    const RECT label = childRect(program().main(), program().control(ctl::Label1));
    EXPECT_EQ(label.left, 8);
    EXPECT_EQ(label.top, 424);
}

TEST_F(MainWindowLook, ControlsOfTheProcessesTcpPortAndToolsPages)
{
    HWND showPrograms = program().control(ctl::Button1);
    EXPECT_EQ(program().text(showPrograms), "Show Programs");
    // Measured against its own page, not the main window, since the button is a child of the
    // Processes page.
    const RECT show = childRect(GetParent(showPrograms), showPrograms);
    EXPECT_EQ(show.left, 8);
    EXPECT_EQ(show.top, 8);
    EXPECT_EQ(show.right - show.left, 105);
    // Page windows have the ids FirstPage plus the tab index, so FirstPage + 3 is Processes.
    EXPECT_EQ(GetParent(showPrograms), program().control(ctl::FirstPage + 3)) << "on the Processes page";
    EXPECT_EQ(program().text(program().control(ctl::eTCP_IP)), "192.168.0.1");
    EXPECT_EQ(program().text(program().control(ctl::eTCP_Port)), "80");
    EXPECT_EQ(program().text(program().control(ctl::Button4)), "Go");
    EXPECT_EQ(program().text(program().control(ctl::Button5)), "Test Common Ports");
    EXPECT_EQ(program().text(program().control(ctl::eInfo)), "...");
    EXPECT_EQ(GetParent(program().control(ctl::Button4)), program().control(ctl::FirstPage + 7)) << "on TCP Port";
    EXPECT_EQ(program().text(program().control(ctl::Label2)), "Require RUN AS ADMINISTRATOR...");
    EXPECT_EQ(program().text(program().control(ctl::Button3)), "Scan File in Use");
    EXPECT_EQ(program().text(program().control(ctl::Button2)), "Scan Long File");
    EXPECT_EQ(program().text(program().control(ctl::Button6)), "Excel Info");
    EXPECT_EQ(GetParent(program().control(ctl::Button6)), program().control(ctl::FirstPage + 8)) << "on Tools";
    const char* links[] = {"Taskmgr.exe",
                           "Control.exe (System Settings)",
                           "Control.exe (Control Panel)",
                           "Resmon.exe",
                           "netplwiz.exe",
                           "compmgmt.msc",
                           "gpedit.msc",
                           "secpol.msc",
                           "wf.msc",
                           "msconfig.exe"};
    // The ten tool links have consecutive ids starting at StaticText1, in the order of the array.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(program().text(program().control(ctl::StaticText1 + i)), links[i]);
}

TEST_F(MainWindowLook, EachTabShowsItsPageAlone)
{
    // Each page as the user opens it, with a picture of it.
    const char* names[] = {"general", "startup",  "autorun", "processes", "installed",
                           "drives",  "printers", "tcp",     "tools"};
    // Walks from the last page down, so the shared program ends on General, the page it opened on.
    for (int page = 8; page >= 0; --page) {
        program().clickTab(page);
        EXPECT_EQ(program().currentTab(), page);
        // Exactly one page is visible at a time; comparing with FALSE turns the BOOL into a bool
        // for the equality check.
        for (int other = 0; other < 9; ++other)
            EXPECT_EQ(IsWindowVisible(program().control(ctl::FirstPage + other)) != FALSE, other == page)
                << "page " << other << " with tab " << page;
        // File names are numbered from 1, from page-1-general to page-9-tools.
        program().screenshot(std::string("page-") + std::to_string(page + 1) + "-" + names[page]);
    }
}

TEST(MainWindowGui, CloseBoxEndsTheProgramWithExitCodeZero)
{
    ProgramUnderTest program(fixtures::ProgramExe());
    ASSERT_TRUE(program.main());
    // Closing through the close box must end the process with exit code 0.
    EXPECT_EQ(program.close(), 0);
}

TEST(MainWindowGui, ExitEndsTheProgram)
{
    ProgramUnderTest program(fixtures::ProgramExe());
    ASSERT_TRUE(program.main());
    // The Exit button must end the program the same way, with exit code 0.
    program.clickButton(ctl::bExit);
    EXPECT_EQ(program.waitForExit(), 0);
}

TEST(MainWindowGui, RefreshRefillsWithoutDuplicates)
{
    const fixtures::ScopedRegKey first(fixtures::UninstallKey() + "\\WinInfoTest.Refresh");
    const fixtures::ScopedRegKey second(fixtures::UninstallKey() + "\\WinInfoTest.Refresh2");
    // Only the first entry exists when the program starts; the second is imported while the window
    // is open.
    fixtures::RegImport("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WinInfoTest."
                        "Refresh]\r\n\"DisplayName\"=\"Refresh Test\"\r\n\"UninstallString\"=\"r.exe\"\r\n");
    ProgramUnderTest program(fixtures::ProgramExe());
    ASSERT_TRUE(program.main());
    const auto before = program.rows(ctl::ListView_InstalledPrograms);
    program.clickButton(ctl::bRefresh);
    // Waiting for fill counts 2 and 3 ensures each Refresh has finished before the rows are read;
    // each press is one more fill.
    ASSERT_TRUE(program.waitForFillCount(2));
    program.clickButton(ctl::bRefresh);
    ASSERT_TRUE(program.waitForFillCount(3));
    // Two refreshes leave exactly the rows of the first fill, so a refill adds no duplicates.
    EXPECT_EQ(program.rows(ctl::ListView_InstalledPrograms), before);
    int ours = 0;
    // The test's entry appears exactly once among the installed programs.
    for (const auto& row : before) ours += row[0] == "Refresh Test";
    EXPECT_EQ(ours, 1);

    // A program installed while the window is open shows after Refresh.
    fixtures::RegImport("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WinInfoTest."
                        "Refresh2]\r\n\"DisplayName\"=\"Refresh Test 2\"\r\n\"UninstallString\"=\"r2.exe\"\r\n");
    program.clickButton(ctl::bRefresh);
    ASSERT_TRUE(program.waitForFillCount(4));
    // The entry imported after start adds exactly one row once Refresh has run.
    EXPECT_EQ(program.rows(ctl::ListView_InstalledPrograms).size(), before.size() + 1);
}

} // namespace
