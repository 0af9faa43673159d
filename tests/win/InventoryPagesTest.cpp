// The wiring of the AutoRun, Processes and StartUp pages in the main window,
// in-process, with collectors of the test's own and recorded boxes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "app/MsWinInfo.h"
#include "app/pages/AutoRunPage.h"
#include "app/pages/DrivesPage.h"
#include "app/pages/GeneralPage.h"
#include "app/pages/InstalledProgramsPage.h"
#include "app/pages/PrintersPage.h"
#include "app/pages/ProcessesPage.h"
#include "app/pages/StartUpPage.h"
#include "inventory/AutoRun.h"
#include "inventory/Processes.h"
#include "tests/support/Boxes.h"

namespace {

// The Run key path, used as plain row text in the test of rows that carry no record.
constexpr char kAutoRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Sets only the selected bit of one row, leaving its other state bits and other rows' selection as
// they are.
void select(RowList& list, int row) { ListView_SetItemState(list.handle(), row, LVIS_SELECTED, LVIS_SELECTED); }

// The default collectors leave none of the three program pages empty.
TEST(InventoryPages, TheProgramsCollectorsIncludeTheThreePages)
{
    Collectors collectors = Collectors::Default();
    EXPECT_TRUE(collectors.of<AutoRunPage>());
    EXPECT_TRUE(collectors.of<StartUpPage>());
    EXPECT_TRUE(collectors.of<ProcessesPage>());
}

// The Processes page is filled only by its own button: a full fill never calls its collector, each
// press calls it once and replaces the rows, and a later full fill leaves those rows in place.
TEST(InventoryPages, ShowProgramsAloneFillsTheProcessesPage)
{
    int calls = 0;
    Collectors collectors;
    collectors.of<ProcessesPage>() = RowsCollector([&] {
        ++calls;
        return ListRows{{"b.exe", "C:\\b.exe", "", ""}, {"a.exe", "-", "", ""}};
    });
    TfMsWinInfo form(collectors);
    form.FillAllPages();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(form.list<ProcessesPage>().rows().empty());
    form.page<ProcessesPage>().Button1Click();
    form.page<ProcessesPage>().Button1Click();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(form.list<ProcessesPage>().rows().size(), 2u) << "each press replaces the rows";
    EXPECT_EQ(form.list<ProcessesPage>().rows()[0].caption, "b.exe") << "snapshot order, not sorted";
    form.FillAllPages();
    EXPECT_EQ(form.list<ProcessesPage>().rows().size(), 2u);
}

TEST(InventoryPages, EndingAProcessThatIsGoneReportsAndRefreshesNothing)
{
    Collectors collectors;
    collectors.of<ProcessesPage>() = [](const RowSink& add) {
        add(ProcessRow(RunningProcess{.id = 4242, .exeName = "wininfo-no-such-program.exe", .path = "-"}));
    };
    TfMsWinInfo form(collectors);
    form.page<ProcessesPage>().Button1Click();
    select(form.list<ProcessesPage>(), 0);
    // The recorder answers the first box with Yes, so the removal goes past the confirmation.
    BoxRecorder boxes({IDYES});
    form.page<ProcessesPage>().RemovefromMemory1Click();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Remove wininfo-no-such-program.exe ?",
                                                       "Error Remove wininfo-no-such-program.exe"}));
    EXPECT_EQ(boxes.boxes()[1].caption, "Error");
    EXPECT_EQ(form.fillCount(), 0);
}

// Removing an entry under a key the page does not list shows only the confirmation, with no error,
// yet the page is still refilled: one fill from FillAllPages plus one after the removal gives two.
TEST(InventoryPages, AutoRunRemovalOutsideTheListedKeysShowsNothingAndRefreshes)
{
    Collectors collectors;
    collectors.of<AutoRunPage>() = [](const RowSink& add) {
        add(AutoRunRow(AutoRunEntry{.name = "Entry",
                                    .wideName = L"Entry",
                                    .command = "e.exe",
                                    .root = HKEY_CURRENT_USER,
                                    .rootNumber = "2",
                                    .keyPath = "Software\\Elsewhere"}));
    };
    TfMsWinInfo form(collectors);
    form.FillAllPages();
    select(form.list<AutoRunPage>(), 0);
    BoxRecorder boxes({IDYES});
    form.page<AutoRunPage>().AutoRunUninstallProgramClick();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"REMOVE Entry ?"}));
    EXPECT_EQ(boxes.boxes()[0].caption, "Confirm");
    EXPECT_EQ(form.fillCount(), 2);
}

// A row made from texts alone carries no record, so the action treats it as no selection and shows
// the selection prompt; the count of one is only the initial fill.
TEST(InventoryPages, ARowWithoutItsRecordIsNoSelection)
{
    // Texts alone are never acted on: an action needs the record the row came from.
    Collectors collectors;
    collectors.of<AutoRunPage>() = RowsCollector([] { return ListRows{{"Entry", "e.exe", kAutoRunKey, "2"}}; });
    TfMsWinInfo form(collectors);
    form.FillAllPages();
    select(form.list<AutoRunPage>(), 0);
    BoxRecorder boxes({IDYES});
    form.page<AutoRunPage>().AutoRunUninstallProgramClick();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Please Select an Item !"}));
    EXPECT_EQ(form.fillCount(), 1);
}

// With no collectors every list is empty, so each of the five row actions shows one "Please Select
// an Item !" box with an Error caption and none refills a page.
TEST(InventoryPages, EveryRowActionAsksForASelectionFirst)
{
    TfMsWinInfo form(Collectors{});
    BoxRecorder boxes;
    form.page<AutoRunPage>().AutoRunUninstallProgramClick();
    form.page<ProcessesPage>().RemovefromMemory1Click();
    form.page<ProcessesPage>().Properties1Click();
    form.page<StartUpPage>().WindowsStartupUninstallProgramClick();
    form.page<StartUpPage>().ShortCutProperties1Click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>(5, "Please Select an Item !"));
    for (const MessageRequest& box : boxes.boxes()) EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(form.fillCount(), 0);
}

} // namespace
