// The main window in-process: its layout, menus, row order and the fill
// sequence with collectors that misbehave on purpose.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "platform/Application.h"
#include "app/ControlIds.h"
#include "app/MsWinInfo.h"
#include "app/pages/AutoRunPage.h"
#include "app/pages/DrivesPage.h"
#include "app/pages/GeneralPage.h"
#include "app/pages/InstalledProgramsPage.h"
#include "app/pages/PrintersPage.h"
#include "app/pages/ProcessesPage.h"
#include "app/pages/StartUpPage.h"
#include "app/Splash1.h"
#include "tests/support/Boxes.h"
#include "tools/ui/Utils.h"

namespace {

// Reads one cell through a fixed 512-byte buffer, so a longer text comes back cut short; the
// zeroed buffer yields an empty string for a cell the control leaves blank.
std::string itemText(HWND list, int row, int column)
{
    char text[512] = {};
    ListView_GetItemText(list, row, column, text, sizeof text);
    return text;
}

// Returns the texts top to bottom as the control shows them, so for a sorted list this is the
// sorted order rather than the order the rows were added.
std::vector<std::string> column(HWND list, int index)
{
    std::vector<std::string> texts;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) texts.push_back(itemText(list, row, index));
    return texts;
}

// Renders a menu by position as "caption=id" so a whole menu compares against one vector; an item
// with no text and id 0 is written "-", which is how separators show in the expected lists.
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

// Builds one row per caption, with the caption plus "-1" as the second text and the last two texts
// empty; for example "CPU" gives {"CPU", "CPU-1", "", ""}.
ListRows rowsNamed(std::initializer_list<const char*> captions)
{
    ListRows rows;
    for (const char* caption : captions) rows.push_back(ListRow{caption, std::string(caption) + "-1", "", ""});
    return rows;
}

// With no collectors the constructor alone must give the fixed caption, an 810 by 450 client area,
// a frame that cannot be resized or maximised, a centred position, the first page active and the
// form registered as the application window.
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
    // Frame centre against half the screen size; the tolerance of one pixel absorbs the rounding
    // of the integer halving when a width or height is odd.
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_EQ(form.activePage(), 0);
    EXPECT_EQ(ApplicationWindow(), form.handle());
}

// Each list has its own popup, and the ids run in blocks of ten per menu (1001, 1011, 1021, 1031,
// 1041); separators appear as "-" in the expected vectors.
TEST(MainWindow, PopupMenusInOrder)
{
    TfMsWinInfo form(Collectors{});
    EXPECT_EQ(menuItems(form.popupMenuOf(form.list<StartUpPage>().handle())),
              (std::vector<std::string>{"Uninstall Program=1001", "-", "Properties=1002"}));
    EXPECT_EQ(menuItems(form.popupMenuOf(form.list<AutoRunPage>().handle())),
              (std::vector<std::string>{"Uninstall Program=1011"}));
    EXPECT_EQ(menuItems(form.popupMenuOf(form.list<ProcessesPage>().handle())),
              (std::vector<std::string>{"Uninstall from Memory=1021", "-", "Properties=1022"}));
    EXPECT_EQ(menuItems(form.popupMenuOf(form.list<InstalledProgramsPage>().handle())),
              (std::vector<std::string>{"Uninstall Program=1031", "-", "Force Delete Registry Key=1032"}));
    EXPECT_EQ(menuItems(form.optionsMenu()),
              (std::vector<std::string>{"Save Result to File...=1041", "-", "About...=1042"}));
    // The General and Drives lists get no popup, so popupMenuOf answers nullptr for them.
    EXPECT_EQ(form.popupMenuOf(form.list<GeneralPage>().handle()), nullptr);
    EXPECT_EQ(form.popupMenuOf(form.list<DrivesPage>().handle()), nullptr);
}

// OptionsMenuPosition is compared with GetWindowRect, which gives screen coordinates, so the
// menu's top-left corner must land on the button's bottom-left corner.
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

// The Installed Programs list sorts by caption as rows arrive: the empty caption comes first, "10
// apps" precedes "2 apps" because digits compare one character at a time, and both "beta" rows are
// kept.
TEST(MainWindow, SortedListsOrderCaptionsLikeLstrcmp)
{
    TfMsWinInfo form(Collectors{});
    // The fourth text repeats the caption so each row can be traced after sorting has moved it.
    for (const char* caption : {"beta", "Alpha", "alpha", "Zulu", "", "10 apps", "2 apps", "beta"})
        AddListRow(form.list<InstalledProgramsPage>(), caption, caption, "u", std::string("key-") + caption);
    const std::vector<std::string> shown = column(form.list<InstalledProgramsPage>().handle(), 0);
    // Linguistic and case-sensitive: lower case before upper case of the same letter.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "10 apps", "2 apps", "alpha", "Alpha", "beta", "beta", "Zulu"}));
    // rows() must stay in step with the control: the same number of rows in the same sorted order.
    ASSERT_EQ(form.list<InstalledProgramsPage>().rows().size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(form.list<InstalledProgramsPage>().rows()[i].caption, shown[i]);
        EXPECT_EQ(itemText(form.list<InstalledProgramsPage>().handle(), static_cast<int>(i), 3), "key-" + shown[i])
            << "a row's texts moved with its caption";
    }
    // The Drives list keeps the order in which rows were added, so "zulu" stays after "Alpha".
    for (const char* caption : {"beta", "Alpha", "zulu"}) AddListRow(form.list<DrivesPage>(), caption, "", "", "");
    EXPECT_EQ(column(form.list<DrivesPage>().handle(), 0), (std::vector<std::string>{"beta", "Alpha", "zulu"}));
}

// A row keeps all four texts even when its list shows fewer columns: the General list has two
// header columns, yet each row still stores its two trailing texts.
TEST(MainWindow, EveryRowKeepsThreeTextsWhateverTheColumns)
{
    TfMsWinInfo form(Collectors{});
    AddListRow(form.list<GeneralPage>(), "CPU", "Some CPU [4 CORE]", "", "");
    AddListRow(form.list<AutoRunPage>(), "Tool", "tool.exe", "Software\\Run", "2");
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(form.list<GeneralPage>().handle())), 2);
    EXPECT_EQ(itemText(form.list<GeneralPage>().handle(), 0, 1), "Some CPU [4 CORE]");
    EXPECT_EQ(form.list<AutoRunPage>().rows()[0], (ListRow{"Tool", "tool.exe", "Software\\Run", "2"}));
    // Adding a row selects nothing; selectedRow follows the control's own selection state, which
    // the next line sets directly.
    EXPECT_EQ(form.list<AutoRunPage>().selectedRow(), nullptr);
    ListView_SetItemState(form.list<AutoRunPage>().handle(), 0, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_NE(form.list<AutoRunPage>().selectedRow(), nullptr);
    // sub3 is the row's fourth text, the "2" given to AddListRow.
    EXPECT_EQ(form.list<AutoRunPage>().selectedRow()->texts.sub3, "2");
}

// Each collector records its name and checks that the splash and busy cursor are present while it
// runs. Two fills must call the six collectors in the same fixed order each time, and the second
// fill must replace rows rather than add to them.
TEST(FillSequence, OrderSplashAndNoDuplicates)
{
    std::vector<std::string> calls;
    // Starts true and is ANDed on every call, so a single call made without the splash turns it
    // false for good.
    bool splashSeen = true;
    // name and rows are copied into the inner lambda because step's parameters end when it
    // returns; calls and splashSeen stay shared with the test.
    auto step = [&](const char* name, ListRows rows) {
        return [&, name, rows] {
            calls.push_back(name);
            splashSeen = splashSeen && fSplash != nullptr && BusyCursor::active();
            return rows;
        };
    };
    Collectors collectors;
    collectors.of<GeneralPage>() = RowsCollector(step("general", rowsNamed({"CPU", "Memory"})));
    // The rows are given as b, a so the expected a, b shows that the list sorts rows from a fill.
    collectors.of<InstalledProgramsPage>() = RowsCollector(step("installed", rowsNamed({"b", "a"})));
    collectors.of<AutoRunPage>() = RowsCollector(step("autorun", rowsNamed({"x"})));
    collectors.of<DrivesPage>() = RowsCollector(step("drives", rowsNamed({"C"})));
    collectors.of<PrintersPage>() = RowsCollector(step("printers", rowsNamed({"P"})));
    collectors.of<StartUpPage>() = RowsCollector(step("startup", rowsNamed({"s.lnk"})));
    TfMsWinInfo form(collectors);
    // A row added by hand to a page the fill leaves alone; it must survive both fills.
    AddListRow(form.list<ProcessesPage>(), "kept.exe", "C:\\kept.exe", "", "");
    form.FillAllPages();
    form.FillAllPages();
    EXPECT_EQ(calls, (std::vector<std::string>{"general", "installed", "autorun", "drives", "printers", "startup",
                                               "general", "installed", "autorun", "drives", "printers", "startup"}));
    EXPECT_TRUE(splashSeen) << "the splash and the hourglass stand while the collectors run";
    EXPECT_EQ(fSplash, nullptr);
    EXPECT_FALSE(BusyCursor::active());
    EXPECT_EQ(column(form.list<GeneralPage>().handle(), 0), (std::vector<std::string>{"CPU", "Memory"}));
    EXPECT_EQ(column(form.list<InstalledProgramsPage>().handle(), 0), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ListView_GetItemCount(form.list<StartUpPage>().handle()), 1);
    EXPECT_EQ(column(form.list<ProcessesPage>().handle(), 0), (std::vector<std::string>{"kept.exe"}))
        << "the Processes page is not part of the fill";
    // fillCount counts finished fills: one for each call above.
    EXPECT_EQ(form.fillCount(), 2);
}

// A click on Refresh arrives as WM_COMMAND with BN_CLICKED. The AppError from the second collector
// must appear in one box, with a full stop added, under the window caption cut before its release
// part.
TEST(FillSequence, ErrorDuringRefreshShowsTheApplicationBoxAndKeepsTheWindow)
{
    int laterCalls = 0;
    Collectors collectors;
    // General runs before the failing collector, so its single row is in place when the error
    // hits.
    collectors.of<GeneralPage>() = RowsCollector([] { return rowsNamed({"CPU"}); });
    collectors.of<InstalledProgramsPage>() =
        RowsCollector([]() -> ListRows { throw AppError("There is no default printer currently selected"); });
    collectors.of<AutoRunPage>() = RowsCollector([&] {
        ++laterCalls;
        return ListRows{};
    });
    TfMsWinInfo form(collectors);
    BoxRecorder boxes;
    // lParam carries the button handle as a real click would; the second case below passes 0, so
    // the handler must not depend on it.
    SendMessageA(form.handle(), WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(form.handle(), ctl::bRefresh)));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "There is no default printer currently selected.");
    EXPECT_EQ(boxes.boxes()[0].caption, "Windows INFO @ Lumora");
    EXPECT_EQ(laterCalls, 0) << "the collectors after the failing one are skipped";
    EXPECT_EQ(ListView_GetItemCount(form.list<GeneralPage>().handle()), 1) << "lists filled so far stay";
    EXPECT_TRUE(IsWindow(form.handle()));
    // The running flag is cleared even though the fill ended with an exception, so a later Refresh
    // can start again.
    EXPECT_FALSE(form.fillRunning());
    EXPECT_EQ(fSplash, nullptr);
    EXPECT_FALSE(BusyCursor::active());

    // A message that already ends in a full stop gets none added.
    Collectors dotted;
    dotted.of<GeneralPage>() = RowsCollector([]() -> ListRows { throw AppError("Bad process handle."); });
    TfMsWinInfo second(dotted);
    SendMessageA(second.handle(), WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "Bad process handle.");
}

TEST(FillSequence, RowsHandedOverBeforeAFailureStayOnThePage)
{
    Collectors collectors;
    // A sink-form collector hands over rows one at a time and can be stored directly, unlike the
    // whole-list functions wrapped in RowsCollector elsewhere.
    collectors.of<InstalledProgramsPage>() = [](const RowSink& add) {
        add(ListRow{"Beta", "1", "b.exe", "B"});
        add(ListRow{"Alpha", "2", "a.exe", "A"});
        throw AppError("Invalid data type for 'DisplayVersion'");
    };
    TfMsWinInfo form(collectors);
    // A stale row that must be gone after the refresh, showing the list is emptied before its
    // collector runs.
    AddListRow(form.list<InstalledProgramsPage>(), "Stale", "", "", "");
    BoxRecorder boxes;
    SendMessageA(form.handle(), WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Invalid data type for 'DisplayVersion'."}));
    EXPECT_EQ(column(form.list<InstalledProgramsPage>().handle(), 0), (std::vector<std::string>{"Alpha", "Beta"}))
        << "the rows found before the failure, sorted, and nothing of the fill before";
    EXPECT_EQ(form.list<InstalledProgramsPage>().rows().size(), 2u);
}

// Page windows are children of the main window with ids counted from FirstPage, so FirstPage + 3
// is the fourth page; the button is looked up inside that page, not in the main window.
TEST(FillSequence, APageButtonReachesItsPage)
{
    // "Show Programs" sits on the Processes page; its click reaches that page's handler.
    Collectors collectors;
    int calls = 0;
    collectors.of<ProcessesPage>() = [&calls](const RowSink& add) {
        ++calls;
        add(ListRow{"p.exe", "C:\\p.exe", "", ""});
    };
    TfMsWinInfo form(collectors);
    HWND button = GetDlgItem(GetDlgItem(form.handle(), ctl::FirstPage + 3), ctl::Button1);
    ASSERT_NE(button, nullptr);
    // BM_CLICK makes the button send BN_CLICKED to its parent, as a mouse click would, so the
    // page's own handler must run the Processes collector.
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(form.list<ProcessesPage>().rows().size(), 1u);
}

// While the first collector runs, one Refresh is sent, which re-enters the window procedure at
// once, and one is posted, which the message pump delivers mid-fill; neither may start a second
// fill.
TEST(FillSequence, RefreshRequestedDuringAFillStartsNoSecondFill)
{
    int generalCalls = 0;
    // Assigned only after the form exists, and captured by reference, because the collector is
    // built before there is a window to send to.
    HWND window = nullptr;
    Collectors collectors;
    collectors.of<GeneralPage>() = RowsCollector([&] {
        ++generalCalls;
        // The user presses Refresh while the fill runs; the splash lets the click through.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
        ProcessPendingMessages();
        return rowsNamed({"CPU"});
    });
    TfMsWinInfo form(collectors);
    window = form.handle();
    form.FillAllPages();
    EXPECT_EQ(generalCalls, 1);
    EXPECT_EQ(ListView_GetItemCount(form.list<GeneralPage>().handle()), 1);
    // Neither refused request counts as a fill: once FillAllPages returns, the count is one.
    EXPECT_EQ(form.fillCount(), 1);
}

// What the timer saw: generalRows stays -1 if it never looked, and ticks counts the 50 ms ticks
// spent waiting for the window to show.
struct FirstFillSeen {
    bool visible = false;
    int generalRows = -1;
    int ticks = 0;
};
// Global because a thread timer's callback receives only its id, so the test reaches the
// callback's findings through this object, reset at the start of the test.
FirstFillSeen g_firstFill;

// Once the modal loop runs, looks at the window and closes it.
void CALLBACK inspectAndClose(HWND, UINT, UINT_PTR id, DWORD)
{
    // Before the form exists ApplicationWindow can be null, so visibility is checked only when
    // there is a window.
    HWND window = ApplicationWindow();
    const bool visible = window && IsWindowVisible(window);
    // Waits up to 200 ticks, about ten seconds, for the window to show; after that it records
    // whatever it sees and closes, so the test cannot hang.
    if (!visible && ++g_firstFill.ticks < 200) return; // still filling
    KillTimer(nullptr, id);
    g_firstFill.visible = visible;
    // The General list is taken as the first list-view child of the first page window.
    HWND list = FindWindowExA(GetDlgItem(window, ctl::FirstPage), nullptr, WC_LISTVIEWA, nullptr);
    g_firstFill.generalRows = ListView_GetItemCount(list);
    // Posting WM_CLOSE ends the window's message loop, which lets ShowWinInfo return to the test.
    PostMessageA(window, WM_CLOSE, 0, 0);
}

// ShowWinInfo keeps running until the window is closed. Despite the failing collector, the window
// must still become visible with General's two rows, and the application window must be cleared
// once it has closed.
TEST(FillSequence, FirstFillErrorStillOpensTheWindow)
{
    g_firstFill = FirstFillSeen{};
    Collectors collectors;
    collectors.of<GeneralPage>() = RowsCollector([] { return rowsNamed({"CPU", "Memory"}); });
    collectors.of<InstalledProgramsPage>() =
        RowsCollector([]() -> ListRows { throw AppError("Invalid data type for 'DisplayVersion'"); });
    BoxRecorder boxes;
    // A thread timer with no window, set before ShowWinInfo because that call does not return
    // until the timer's callback has closed the window.
    SetTimer(nullptr, 0, 50, inspectAndClose);
    ShowWinInfo(collectors);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Invalid data type for 'DisplayVersion'.");
    EXPECT_TRUE(g_firstFill.visible);
    EXPECT_EQ(g_firstFill.generalRows, 2);
    EXPECT_EQ(ApplicationWindow(), nullptr);
}

// A std::runtime_error, not an AppError, is also caught inside the handler and shown with a full
// stop added; the test gets that far only because SendMessageA returns normally.
TEST(FillSequence, UnexpectedErrorsInHandlersNeverLeaveTheWindowProcedure)
{
    Collectors collectors;
    collectors.of<GeneralPage>() = RowsCollector([]() -> ListRows { throw std::runtime_error("out of cheese"); });
    TfMsWinInfo form(collectors);
    BoxRecorder boxes;
    SendMessageA(form.handle(), WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "out of cheese.");
}

} // namespace
