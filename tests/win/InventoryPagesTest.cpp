// The wiring of the AutoRun, Processes and StartUp pages in the main window,
// in-process, with collectors of the test's own and recorded boxes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "app/MsWinInfo.h"
#include "tests/support/Boxes.h"

namespace {

void select(ListPage& list, int row) { ListView_SetItemState(list.handle(), row, LVIS_SELECTED, LVIS_SELECTED); }

TEST(InventoryPages, TheProgramsCollectorsIncludeTheThreePages)
{
    const Collectors collectors = Collectors::Default();
    EXPECT_TRUE(collectors.autoRun);
    EXPECT_TRUE(collectors.startup);
    EXPECT_TRUE(collectors.processes);
}

TEST(InventoryPages, ShowProgramsAloneFillsTheProcessesPage)
{
    int calls = 0;
    Collectors collectors;
    collectors.processes = [&] {
        ++calls;
        return ListRows{{"b.exe", "C:\\b.exe", "", ""}, {"a.exe", "-", "", ""}};
    };
    TfMsWinInfo form(collectors);
    form.FillAllPages();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(form.ListView_RunningProcess.rows().empty());
    form.Button1Click();
    form.Button1Click();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(form.ListView_RunningProcess.rows().size(), 2u) << "each press replaces the rows";
    EXPECT_EQ(form.ListView_RunningProcess.rows()[0].caption, "b.exe") << "snapshot order, not sorted";
    form.FillAllPages();
    EXPECT_EQ(form.ListView_RunningProcess.rows().size(), 2u);
}

TEST(InventoryPages, EndingAProcessThatIsGoneReportsAndRefreshesNothing)
{
    Collectors collectors;
    collectors.processes = [] { return ListRows{{"wininfo-no-such-program.exe", "-", "", ""}}; };
    TfMsWinInfo form(collectors);
    form.Button1Click();
    select(form.ListView_RunningProcess, 0);
    BoxRecorder boxes({IDYES});
    form.RemovefromMemory1Click();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Remove wininfo-no-such-program.exe ?",
                                                       "Error Remove wininfo-no-such-program.exe"}));
    EXPECT_EQ(boxes.boxes()[1].caption, "Error");
    EXPECT_EQ(form.fillCount(), 0);
}

TEST(InventoryPages, AutoRunRemovalOutsideTheListedKeysShowsNothingAndRefreshes)
{
    Collectors collectors;
    collectors.autoRun = [] { return ListRows{{"Entry", "e.exe", "Software\\Elsewhere", "2"}}; };
    TfMsWinInfo form(collectors);
    form.FillAllPages();
    select(form.ListView_AutoRun, 0);
    BoxRecorder boxes({IDYES});
    form.AutoRunUninstallProgramClick();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"REMOVE Entry ?"}));
    EXPECT_EQ(boxes.boxes()[0].caption, "Confirm");
    EXPECT_EQ(form.fillCount(), 2);
}

TEST(InventoryPages, EveryRowActionAsksForASelectionFirst)
{
    TfMsWinInfo form(Collectors{});
    BoxRecorder boxes;
    form.AutoRunUninstallProgramClick();
    form.RemovefromMemory1Click();
    form.Properties1Click();
    form.WindowsStartupUninstallProgramClick();
    form.ShortCutProperties1Click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>(5, "Please Select an Item !"));
    for (const MessageRequest& box : boxes.boxes()) EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(form.fillCount(), 0);
}

} // namespace
