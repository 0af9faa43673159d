// The main window in-process: its layout, menus, row order and the fill
// sequence with collectors that misbehave on purpose.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "app/Application.h"
#include "app/ControlIds.h"
#include "app/MsWinInfo.h"
#include "app/Splash1.h"
#include "tests/support/Boxes.h"
#include "tools/Utils.h"

namespace {

std::string itemText(HWND list, int row, int column)
{
    char text[512] = {};
    ListView_GetItemText(list, row, column, text, sizeof text);
    return text;
}

std::vector<std::string> column(HWND list, int index)
{
    std::vector<std::string> texts;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) texts.push_back(itemText(list, row, index));
    return texts;
}

std::vector<std::string> menuItems(HMENU menu)
{
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        if (GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION) == 0 && GetMenuItemID(menu, i) == 0)
            items.push_back("-");
        else
            items.push_back(std::string(text) + "=" + std::to_string(GetMenuItemID(menu, i)));
    }
    return items;
}

ListRows rowsNamed(std::initializer_list<const char*> captions)
{
    ListRows rows;
    for (const char* caption : captions) rows.push_back(ListRow{caption, std::string(caption) + "-1", "", ""});
    return rows;
}

TEST(MainWindow, CaptionFrameAndFirstPage)
{
    TfMsWinInfo form(Collectors{});
    char caption[256] = {};
    GetWindowTextA(form.handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Windows INFO @ Lumora - Release 03/07/2023");
    RECT client;
    GetClientRect(form.handle(), &client);
    EXPECT_EQ(client.right, 810);
    EXPECT_EQ(client.bottom, 450);
    const LONG style = GetWindowLongA(form.handle(), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the window must not be resizable";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    RECT frame;
    GetWindowRect(form.handle(), &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_EQ(form.activePage(), 0);
    EXPECT_EQ(ApplicationWindow(), form.handle());
}

TEST(MainWindow, PopupMenusInOrder)
{
    TfMsWinInfo form(Collectors{});
    EXPECT_EQ(menuItems(form.popupMenuOf(form.ListView_WindowsSTARTUP.handle())),
              (std::vector<std::string>{"Uninstall Program=1001", "-", "Properties=1002"}));
    EXPECT_EQ(menuItems(form.popupMenuOf(form.ListView_AutoRun.handle())),
              (std::vector<std::string>{"Uninstall Program=1011"}));
    EXPECT_EQ(menuItems(form.popupMenuOf(form.ListView_RunningProcess.handle())),
              (std::vector<std::string>{"Uninstall from Memory=1021", "-", "Properties=1022"}));
    EXPECT_EQ(menuItems(form.popupMenuOf(form.ListView_InstalledPrograms.handle())),
              (std::vector<std::string>{"Uninstall Program=1031", "-", "Force Delete Registry Key=1032"}));
    EXPECT_EQ(menuItems(form.optionsMenu()),
              (std::vector<std::string>{"Save Result to File...=1041", "-", "About...=1042"}));
    EXPECT_EQ(form.popupMenuOf(form.ListView_WinInfo.handle()), nullptr);
    EXPECT_EQ(form.popupMenuOf(form.ListView_DriveInfo.handle()), nullptr);
}

TEST(MainWindow, OptionsMenuOpensBelowTheButton)
{
    TfMsWinInfo form(Collectors{});
    HWND button = GetDlgItem(form.handle(), ctl::bOptions);
    RECT bounds;
    GetWindowRect(button, &bounds);
    const POINT at = form.OptionsMenuPosition();
    EXPECT_EQ(at.x, bounds.left);
    EXPECT_EQ(at.y, bounds.bottom);
}

TEST(MainWindow, SortedListsOrderCaptionsLikeLstrcmp)
{
    TfMsWinInfo form(Collectors{});
    for (const char* caption : {"beta", "Alpha", "alpha", "Zulu", "", "10 apps", "2 apps", "beta"})
        AddListRow(form.ListView_InstalledPrograms, caption, caption, "u", std::string("key-") + caption);
    const std::vector<std::string> shown = column(form.ListView_InstalledPrograms.handle(), 0);
    // Linguistic and case-sensitive: lower case before upper case of the same letter.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "10 apps", "2 apps", "alpha", "Alpha", "beta", "beta", "Zulu"}));
    ASSERT_EQ(form.ListView_InstalledPrograms.rows().size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(form.ListView_InstalledPrograms.rows()[i].caption, shown[i]);
        EXPECT_EQ(itemText(form.ListView_InstalledPrograms.handle(), static_cast<int>(i), 3), "key-" + shown[i])
            << "a row's texts moved with its caption";
    }
    for (const char* caption : {"beta", "Alpha", "zulu"}) AddListRow(form.ListView_DriveInfo, caption, "", "", "");
    EXPECT_EQ(column(form.ListView_DriveInfo.handle(), 0), (std::vector<std::string>{"beta", "Alpha", "zulu"}));
}

TEST(MainWindow, EveryRowKeepsThreeTextsWhateverTheColumns)
{
    TfMsWinInfo form(Collectors{});
    AddListRow(form.ListView_WinInfo, "CPU", "Some CPU [4 CORE]", "", "");
    AddListRow(form.ListView_AutoRun, "Tool", "tool.exe", "Software\\Run", "2");
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(form.ListView_WinInfo.handle())), 2);
    EXPECT_EQ(itemText(form.ListView_WinInfo.handle(), 0, 1), "Some CPU [4 CORE]");
    EXPECT_EQ(form.ListView_AutoRun.rows()[0], (ListRow{"Tool", "tool.exe", "Software\\Run", "2"}));
    EXPECT_EQ(form.ListView_AutoRun.selectedRow(), nullptr);
    ListView_SetItemState(form.ListView_AutoRun.handle(), 0, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_NE(form.ListView_AutoRun.selectedRow(), nullptr);
    EXPECT_EQ(form.ListView_AutoRun.selectedRow()->sub3, "2");
}

TEST(FillSequence, OrderSplashAndNoDuplicates)
{
    std::vector<std::string> calls;
    bool splashSeen = true;
    auto step = [&](const char* name, ListRows rows) {
        return [&, name, rows] {
            calls.push_back(name);
            splashSeen = splashSeen && fSplash != nullptr && BusyCursor::active();
            return rows;
        };
    };
    Collectors collectors;
    collectors.general = step("general", rowsNamed({"CPU", "Memory"}));
    collectors.installedPrograms = step("installed", rowsNamed({"b", "a"}));
    collectors.autoRun = step("autorun", rowsNamed({"x"}));
    collectors.drives = step("drives", rowsNamed({"C"}));
    collectors.printers = step("printers", rowsNamed({"P"}));
    collectors.startup = step("startup", rowsNamed({"s.lnk"}));
    TfMsWinInfo form(collectors);
    AddListRow(form.ListView_RunningProcess, "kept.exe", "C:\\kept.exe", "", "");
    form.FillAllPages();
    form.FillAllPages();
    EXPECT_EQ(calls, (std::vector<std::string>{"general", "installed", "autorun", "drives", "printers", "startup",
                                               "general", "installed", "autorun", "drives", "printers", "startup"}));
    EXPECT_TRUE(splashSeen) << "the splash and the hourglass stand while the collectors run";
    EXPECT_EQ(fSplash, nullptr);
    EXPECT_FALSE(BusyCursor::active());
    EXPECT_EQ(column(form.ListView_WinInfo.handle(), 0), (std::vector<std::string>{"CPU", "Memory"}));
    EXPECT_EQ(column(form.ListView_InstalledPrograms.handle(), 0), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ListView_GetItemCount(form.ListView_WindowsSTARTUP.handle()), 1);
    EXPECT_EQ(column(form.ListView_RunningProcess.handle(), 0), (std::vector<std::string>{"kept.exe"}))
        << "the Processes page is not part of the fill";
    EXPECT_EQ(form.fillCount(), 2);
}

TEST(FillSequence, ErrorDuringRefreshShowsTheApplicationBoxAndKeepsTheWindow)
{
    int laterCalls = 0;
    Collectors collectors;
    collectors.general = [] { return rowsNamed({"CPU"}); };
    collectors.installedPrograms = []() -> ListRows { throw AppError("There is no default printer currently selected"); };
    collectors.autoRun = [&] {
        ++laterCalls;
        return ListRows{};
    };
    TfMsWinInfo form(collectors);
    BoxRecorder boxes;
    SendMessageA(form.handle(), WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(form.handle(), ctl::bRefresh)));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "There is no default printer currently selected.");
    EXPECT_EQ(boxes.boxes()[0].caption, "Windows INFO @ Lumora");
    EXPECT_EQ(laterCalls, 0) << "the collectors after the failing one are skipped";
    EXPECT_EQ(ListView_GetItemCount(form.ListView_WinInfo.handle()), 1) << "lists filled so far stay";
    EXPECT_TRUE(IsWindow(form.handle()));
    EXPECT_FALSE(form.fillRunning());
    EXPECT_EQ(fSplash, nullptr);
    EXPECT_FALSE(BusyCursor::active());

    // A message that already ends in a full stop gets none added.
    Collectors dotted;
    dotted.general = []() -> ListRows { throw AppError("Bad process handle."); };
    TfMsWinInfo second(dotted);
    SendMessageA(second.handle(), WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "Bad process handle.");
}

TEST(FillSequence, RefreshRequestedDuringAFillStartsNoSecondFill)
{
    int generalCalls = 0;
    HWND window = nullptr;
    Collectors collectors;
    collectors.general = [&] {
        ++generalCalls;
        // The user presses Refresh while the fill runs; the splash lets the click through.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
        ProcessPendingMessages();
        return rowsNamed({"CPU"});
    };
    TfMsWinInfo form(collectors);
    window = form.handle();
    form.FillAllPages();
    EXPECT_EQ(generalCalls, 1);
    EXPECT_EQ(ListView_GetItemCount(form.ListView_WinInfo.handle()), 1);
    EXPECT_EQ(form.fillCount(), 1);
}

struct FirstFillSeen {
    bool visible = false;
    int generalRows = -1;
    int ticks = 0;
};
FirstFillSeen g_firstFill;

// Once the modal loop runs, looks at the window and closes it.
void CALLBACK inspectAndClose(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND window = ApplicationWindow();
    const bool visible = window && IsWindowVisible(window);
    if (!visible && ++g_firstFill.ticks < 200) return; // still filling
    KillTimer(nullptr, id);
    g_firstFill.visible = visible;
    HWND list = FindWindowExA(GetDlgItem(window, ctl::FirstPage), nullptr, WC_LISTVIEWA, nullptr);
    g_firstFill.generalRows = ListView_GetItemCount(list);
    PostMessageA(window, WM_CLOSE, 0, 0);
}

TEST(FillSequence, FirstFillErrorStillOpensTheWindow)
{
    g_firstFill = FirstFillSeen{};
    Collectors collectors;
    collectors.general = [] { return rowsNamed({"CPU", "Memory"}); };
    collectors.installedPrograms = []() -> ListRows { throw AppError("Invalid data type for 'DisplayVersion'"); };
    BoxRecorder boxes;
    SetTimer(nullptr, 0, 50, inspectAndClose);
    ShowWinInfo(collectors);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Invalid data type for 'DisplayVersion'.");
    EXPECT_TRUE(g_firstFill.visible);
    EXPECT_EQ(g_firstFill.generalRows, 2);
    EXPECT_EQ(ApplicationWindow(), nullptr);
}

TEST(FillSequence, UnexpectedErrorsInHandlersNeverLeaveTheWindowProcedure)
{
    Collectors collectors;
    collectors.general = []() -> ListRows { throw std::runtime_error("out of cheese"); };
    TfMsWinInfo form(collectors);
    BoxRecorder boxes;
    SendMessageA(form.handle(), WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "out of cheese.");
}

} // namespace
