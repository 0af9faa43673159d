// The main window: nine tab pages of lists and tools, the bottom bar, the popup
// menus, and the fill sequence that runs the collectors.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <functional>

#include "app/ListPage.h"
#include "app/ToolsActions.h"
#include "platform/Gui.h"

// The collectors of the pages. FillAllPages runs all but the last, in this
// fixed order; "Show Programs" runs the last. An empty one is skipped.
struct Collectors {
    std::function<ListRows()> general;
    std::function<ListRows()> installedPrograms;
    std::function<ListRows()> autoRun;
    std::function<ListRows()> drives;
    std::function<ListRows()> printers;
    std::function<ListRows()> startup;
    std::function<ListRows()> processes;

    static Collectors Default();
};

class TfMsWinInfo {
public:
    static constexpr int kClientWidth = 810;
    static constexpr int kClientHeight = 450;
    static constexpr int kPageCount = 9;

    explicit TfMsWinInfo(Collectors collectors = Collectors::Default());
    TfMsWinInfo(const TfMsWinInfo&) = delete;
    TfMsWinInfo& operator=(const TfMsWinInfo&) = delete;
    ~TfMsWinInfo();

    HWND handle() const { return window_; }

    // Fills every page except Processes, with the splash and the hourglass.
    // A call while a fill runs does nothing.
    void FillAllPages();
    bool fillRunning() const { return fillRunning_; }
    // Fills the Processes page; nothing else ever changes its rows.
    void FillProcesses();
    int fillCount() const { return fillCount_; }

    // Shows the window and runs its modal loop until it is closed.
    int ShowModal();

    int activePage() const { return activePage_; }
    void selectPage(int index);
    HMENU popupMenuOf(HWND list) const;
    HMENU optionsMenu() const { return PopupMenu1; }
    // Where the Options menu opens: the button's bottom-left corner, on the screen.
    POINT OptionsMenuPosition() const;

    // Handlers.
    void FormCreate();
    void bRefreshClick();
    void bExitClick();
    void bOptionsClick();
    void About1Click();
    void Button1Click();
    void InstalledProgramsUninstallProgramClick();
    void ForceDeleteRegistryKey1Click();
    void AutoRunUninstallProgramClick();
    void RemovefromMemory1Click();
    void Properties1Click();
    void WindowsStartupUninstallProgramClick();
    void ShortCutProperties1Click();

    ListPage ListView_WinInfo;
    ListPage ListView_WindowsSTARTUP;
    ListPage ListView_AutoRun;
    ListPage ListView_RunningProcess;
    ListPage ListView_InstalledPrograms;
    ListPage ListView_DriveInfo;
    ListPage ListView_PrinterInfo;
    ListPage ListView_TCPInfo;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id);
    void onNotify(const NMHDR& header);
    void onContextMenu(HWND source, POINT screen);
    LRESULT onControlColor(UINT message, HDC dc, HWND control);

    void createPageControl();
    void createPages();
    void createBottomBar();
    void createMenus();
    HWND addControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int width,
                    int height, int id, HFONT font, DWORD exStyle = 0);
    void addPanel(int page, const char* text);
    void runFillStep(ListPage& list, const std::function<ListRows()>& collect);

    Collectors collectors_;
    HWND window_ = nullptr;
    HWND PageControl1 = nullptr;
    std::array<HWND, kPageCount> pages_{};
    std::array<HWND, kPageCount> panels_{};
    HWND bOptions = nullptr;
    HWND bRefresh = nullptr;
    HWND bExit = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND tooltip_ = nullptr;
    HIMAGELIST ImageList1 = nullptr;
    HIMAGELIST buttonImages_[2] = {nullptr, nullptr};
    Font font_;
    Font boldFont_{FW_BOLD};
    Font linkFont_{FW_NORMAL, true};
    HBRUSH panelBrush_ = CreateSolidBrush(RGB(128, 128, 128));
    HMENU PopupMenuWindowsSTARTUP = nullptr;
    HMENU PopupAutoRun = nullptr;
    HMENU PopupProcesses = nullptr;
    HMENU PopupInstalledPrograms = nullptr;
    HMENU PopupMenu1 = nullptr;

    ToolsActions toolsActions_;

    int activePage_ = 0;
    int modalResult_ = 0;
    bool fillRunning_ = false;
    int fillCount_ = 0;
};

// Creates the main window, fills it, shows it modally and destroys it.
void I_ShowWinInfo();
// The same with the given collectors.
void ShowWinInfo(Collectors collectors);
