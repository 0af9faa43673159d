#include "app/MsWinInfo.h"

#include <commctrl.h>
#include <windowsx.h>

#include <exception>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ControlIds.h"
#include "app/Splash1.h"
#include "app/res/resource.h"
#include "inventory/AutoRun.h"
#include "inventory/Drives.h"
#include "inventory/InstalledPrograms.h"
#include "inventory/Printers.h"
#include "inventory/Processes.h"
#include "inventory/StartupFolder.h"
#include "platform/Gui.h"
#include "sysinfo/GeneralInfo.h"
#include "tools/MessageDlg.h"
#include "tools/Utils.h"

namespace {

constexpr char kReleaseDate[] = "03/07/2023";
constexpr char kPageClass[] = "TfMsWinInfoPage";
constexpr int kPageControlHeight = 409;
constexpr int kPanelHeight = 41;

struct PageDefinition {
    const char* tabCaption;
    std::vector<const char*> panelLines; // empty: no explanatory panel
};

const PageDefinition kPages[TfMsWinInfo::kPageCount] = {
    {"General", {}},
    {"StartUp", {"Programs in Windows STARTUP Folder.", "Mouse Right Click for Options."}},
    {"AutoRun",
     {"AUTO-RUN are programs automatically executed everytime Windows starts up.", "Mouse Right Click for Options"}},
    {"Processes", {"The following displays all running processes in memory.", "Mouse Right Click for Options."}},
    {"Installed Programs",
     {"The following displays all Installed programs (which are removable by design).",
      "Mouse Right Click for Options."}},
    {"Drives", {"The following displays all disk-drives and available FREE space."}},
    {"Printers", {"The following displays all Installed Printer."}},
    {"TCP Port", {}},
    {"Tools", {}},
};

enum PageIndex { General, StartUp, AutoRun, Processes, InstalledPrograms, Drives, Printers, TcpPort, Tools };

struct LinkDefinition {
    const char* caption;
    const char* hint;
};

const LinkDefinition kLinks[10] = {
    {"Taskmgr.exe", "Task Manager"},
    {"Control.exe (System Settings)", "System settings"},
    {"Control.exe (Control Panel)", "Control Panel"},
    {"Resmon.exe", "Resource Monitor"},
    {"netplwiz.exe", "User Accounts"},
    {"compmgmt.msc", "Computer Management"},
    {"gpedit.msc", "Local Group Policy Editor"},
    {"secpol.msc", "Local Security Policy"},
    {"wf.msc", "Windows Firewall with Advanced Security"},
    {"msconfig.exe", "System Configuration"},
};

HICON loadSmallIcon(int id)
{
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0));
}

void registerClasses(WNDPROC mainProc, WNDPROC pageProc)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterWindowClass(WININFO_MAIN_CLASS, mainProc, nullptr,
                        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_MAINICON), IMAGE_ICON, 32, 32, 0)),
                        loadSmallIcon(IDI_MAINICON));
    RegisterWindowClass(kPageClass, pageProc);
}

// Marks a fill as running for its lifetime and counts it as ended afterwards,
// whether the collectors finished or an error left them.
class FillScope {
public:
    FillScope(bool& running, int& count, HWND window) : running_(running), count_(count), window_(window)
    {
        running_ = true;
    }
    FillScope(const FillScope&) = delete;
    FillScope& operator=(const FillScope&) = delete;
    ~FillScope()
    {
        running_ = false;
        ++count_;
        SetPropA(window_, WININFO_FILL_COUNT_PROP, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(count_)));
    }

private:
    bool& running_;
    int& count_;
    HWND window_;
};

} // namespace

Collectors Collectors::Default()
{
    Collectors collectors;
    collectors.general = CollectGeneralInfo;
    collectors.installedPrograms = CollectInstalledPrograms;
    collectors.autoRun = CollectAutoRun;
    collectors.drives = CollectDrives;
    collectors.printers = CollectPrinters;
    collectors.startup = CollectStartupFolder;
    collectors.processes = CollectProcesses;
    return collectors;
}

TfMsWinInfo::TfMsWinInfo(Collectors collectors) : collectors_(std::move(collectors))
{
    registerClasses(windowProc, pageProc);

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    window_ = CreateWindowExA(exStyle, WININFO_MAIN_CLASS, "", style, x, y, width, height, nullptr, nullptr,
                              GetModuleHandleA(nullptr), this);
    if (!window_) throw AppError("Unable to create the main window");
    SetApplicationWindow(window_);
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

    createPageControl();
    createPages();
    createBottomBar();
    createMenus();
    FormCreate();
}

TfMsWinInfo::~TfMsWinInfo()
{
    if (window_) {
        RemovePropA(window_, WININFO_FILL_COUNT_PROP);
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (ApplicationWindow() == window_) SetApplicationWindow(nullptr);
    for (HMENU menu : {PopupMenuWindowsSTARTUP, PopupAutoRun, PopupProcesses, PopupInstalledPrograms, PopupMenu1})
        if (menu) DestroyMenu(menu);
    if (ImageList1) ImageList_Destroy(ImageList1);
    for (HIMAGELIST images : buttonImages_)
        if (images) ImageList_Destroy(images);
    if (panelBrush_) DeleteObject(panelBrush_);
}

HWND TfMsWinInfo::addControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y,
                             int width, int height, int id, HFONT font, DWORD exStyle)
{
    HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                   parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void TfMsWinInfo::createPageControl()
{
    PageControl1 = addControl(window_, WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, kClientWidth,
                              kPageControlHeight, ctl::PageControl1, font_.get());
    ImageList1 = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, kPageCount, 0);
    for (int i = 0; i < kPageCount; ++i) {
        HICON icon = loadSmallIcon(IDI_TAB_FIRST + i);
        ImageList_AddIcon(ImageList1, icon);
        DestroyIcon(icon);
    }
    TabCtrl_SetImageList(PageControl1, ImageList1);
    for (int i = 0; i < kPageCount; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = const_cast<char*>(kPages[i].tabCaption);
        item.iImage = i;
        SendMessageA(PageControl1, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

void TfMsWinInfo::addPanel(int page, const char* text)
{
    RECT client;
    GetClientRect(pages_[page], &client);
    // Clipping siblings keeps the panel from painting over controls placed on it.
    panels_[page] = addControl(pages_[page], "EDIT", text, WS_CLIPSIBLINGS | ES_MULTILINE | ES_CENTER | ES_READONLY, 0, 0,
                               client.right, kPanelHeight, ctl::FirstPanel + page, font_.get());
}

void TfMsWinInfo::createPages()
{
    RECT display{0, 0, kClientWidth, kPageControlHeight};
    TabCtrl_AdjustRect(PageControl1, FALSE, &display);
    const int pageWidth = display.right - display.left;
    const int pageHeight = display.bottom - display.top;
    for (int i = 0; i < kPageCount; ++i) {
        pages_[i] = CreateWindowExA(WS_EX_CONTROLPARENT, kPageClass, kPages[i].tabCaption,
                                    WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (i == 0 ? WS_VISIBLE : 0),
                                    display.left, display.top, pageWidth, pageHeight, window_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(ctl::FirstPage + i)),
                                    GetModuleHandleA(nullptr), nullptr);
        SetWindowPos(pages_[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (!kPages[i].panelLines.empty()) {
            std::string text;
            for (const char* line : kPages[i].panelLines) text += std::string(text.empty() ? "" : "\r\n") + line;
            addPanel(i, text.c_str());
        }
    }
    const RECT full{0, 0, pageWidth, pageHeight};
    const RECT belowPanel{0, kPanelHeight, pageWidth, pageHeight};

    ListView_WinInfo.create(pages_[General], ctl::ListView_WinInfo, full, {{"Description", 130}, {"Information", 600}},
                            false, font_.get());
    ListView_WindowsSTARTUP.create(pages_[StartUp], ctl::ListView_WindowsSTARTUP, belowPanel,
                                   {{"Program", 180}, {"Target", 150}, {"Arguments", 100}, {"Description", 150}},
                                   true, font_.get());
    ListView_AutoRun.create(pages_[AutoRun], ctl::ListView_AutoRun, belowPanel,
                            {{"Program Title", 150}, {"Command", 300}, {"Key Location", 300}}, true, font_.get());
    ListView_RunningProcess.create(pages_[Processes], ctl::ListView_RunningProcess, belowPanel,
                                   {{"Program", 120}, {"Full Path", 250}, {"Owner", 100}, {"Description", 80}},
                                   false, font_.get());
    ListView_InstalledPrograms.create(pages_[InstalledPrograms], ctl::ListView_InstalledPrograms, belowPanel,
                                      {{"Program", 220}, {"Version", 180}, {"Uninstall", 180}, {"RegKey", 120}},
                                      true, font_.get());
    ListView_DriveInfo.create(pages_[Drives], ctl::ListView_DriveInfo, belowPanel,
                              {{"Drive", 80}, {"Drive Information", 200}, {"Serial", 100}, {"Size (Free Space)", 150}},
                              false, font_.get());
    ListView_PrinterInfo.create(pages_[Printers], ctl::ListView_PrinterInfo, belowPanel,
                                {{"Printer Description", 300}, {"Remarks", 100}}, false, font_.get());
    ListView_TCPInfo.create(pages_[TcpPort], ctl::ListView_TCPInfo, belowPanel,
                            {{"Description", 300}, {"Remarks", 100}}, false, font_.get());

    // "Show Programs" stands on the Processes panel.
    HWND showPrograms = addControl(pages_[Processes], "BUTTON", "Show Programs", WS_TABSTOP | BS_PUSHBUTTON, 8, 8,
                                   105, 25, ctl::Button1, font_.get());
    SetWindowPos(showPrograms, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    HWND tcp = pages_[TcpPort];
    addControl(tcp, "STATIC", "IP", SS_LEFT, 8, 13, 16, 16, ctl::LabelIP, boldFont_.get());
    addControl(tcp, "EDIT", "192.168.0.1", WS_TABSTOP | ES_AUTOHSCROLL, 28, 10, 121, 21, ctl::eTCP_IP, font_.get(),
               WS_EX_CLIENTEDGE);
    addControl(tcp, "STATIC", "Port", SS_LEFT, 160, 13, 28, 16, ctl::LabelPort, boldFont_.get());
    addControl(tcp, "EDIT", "80", WS_TABSTOP | ES_AUTOHSCROLL, 192, 10, 57, 21, ctl::eTCP_Port, font_.get(),
               WS_EX_CLIENTEDGE);
    addControl(tcp, "BUTTON", "Go", WS_TABSTOP | BS_PUSHBUTTON, 258, 8, 75, 25, ctl::Button4, font_.get());
    addControl(tcp, "BUTTON", "Test Common Ports", WS_TABSTOP | BS_PUSHBUTTON, 340, 8, 121, 25, ctl::Button5, font_.get());
    addControl(tcp, "STATIC", "...", SS_LEFT | SS_NOPREFIX, 472, 13, 320, 16, ctl::eInfo, font_.get());

    HWND tools = pages_[Tools];
    Label2 = addControl(tools, "STATIC", "Require RUN AS ADMINISTRATOR...", SS_LEFT, 16, 16, 300, 16, ctl::Label2,
                        boldFont_.get());
    addControl(tools, "BUTTON", "Scan File in Use", WS_TABSTOP | BS_PUSHBUTTON, 16, 48, 137, 25, ctl::Button3, font_.get());
    addControl(tools, "BUTTON", "Scan Long File", WS_TABSTOP | BS_PUSHBUTTON, 16, 80, 137, 25, ctl::Button2, font_.get());
    addControl(tools, "BUTTON", "Excel Info", WS_TABSTOP | BS_PUSHBUTTON, 16, 112, 137, 25, ctl::Button6, font_.get());
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               window_, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, ProgramFormatSettings().hintPauseMs);
    SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, ProgramFormatSettings().hintHidePauseMs);
    for (int i = 0; i < 10; ++i) {
        const int column = i / 5;
        const int row = i % 5;
        HWND link = addControl(tools, "STATIC", kLinks[i].caption, SS_LEFT | SS_NOTIFY | SS_NOPREFIX,
                               200 + column * 220, 48 + row * 24, 200, 16, ctl::StaticText1 + i, linkFont_.get());
        TTTOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = tools;
        tool.uId = reinterpret_cast<UINT_PTR>(link);
        tool.lpszText = const_cast<char*>(kLinks[i].hint);
        SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TfMsWinInfo::createBottomBar()
{
    Label1 = addControl(window_, "STATIC", "IMPORTANT: This program might require to RUN AS ADMINISTRATOR",
                        SS_LEFT | SS_NOPREFIX, 8, 424, 520, 16, ctl::Label1, boldFont_.get());
    bOptions = addControl(window_, "BUTTON", "&Options", WS_TABSTOP | BS_PUSHBUTTON, 544, 416, 81, 25, ctl::bOptions,
                          font_.get());
    bRefresh = addControl(window_, "BUTTON", "Refresh", WS_TABSTOP | BS_PUSHBUTTON, 632, 416, 81, 25, ctl::bRefresh,
                          font_.get());
    bExit = addControl(window_, "BUTTON", "Exit", WS_TABSTOP | BS_PUSHBUTTON, 720, 416, 81, 25, ctl::bExit, font_.get());
    const int icons[2] = {IDI_REFRESH, IDI_EXIT};
    HWND buttons[2] = {bRefresh, bExit};
    for (int i = 0; i < 2; ++i) {
        buttonImages_[i] = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0);
        HICON icon = loadSmallIcon(icons[i]);
        ImageList_AddIcon(buttonImages_[i], icon);
        DestroyIcon(icon);
        BUTTON_IMAGELIST images{};
        images.himl = buttonImages_[i];
        images.margin = RECT{4, 0, 0, 0};
        images.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
        SendMessageA(buttons[i], BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
    }
}

void TfMsWinInfo::createMenus()
{
    PopupMenuWindowsSTARTUP = CreatePopupMenu();
    AppendMenuA(PopupMenuWindowsSTARTUP, MF_STRING, ctl::WindowsStartupUninstallProgram, "Uninstall Program");
    AppendMenuA(PopupMenuWindowsSTARTUP, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(PopupMenuWindowsSTARTUP, MF_STRING, ctl::ShortCutProperties1, "Properties");

    PopupAutoRun = CreatePopupMenu();
    AppendMenuA(PopupAutoRun, MF_STRING, ctl::AutoRunUninstallProgram, "Uninstall Program");

    PopupProcesses = CreatePopupMenu();
    AppendMenuA(PopupProcesses, MF_STRING, ctl::RemovefromMemory1, "Uninstall from Memory");
    AppendMenuA(PopupProcesses, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(PopupProcesses, MF_STRING, ctl::Properties1, "Properties");

    PopupInstalledPrograms = CreatePopupMenu();
    AppendMenuA(PopupInstalledPrograms, MF_STRING, ctl::InstalledProgramsUninstallProgram, "Uninstall Program");
    AppendMenuA(PopupInstalledPrograms, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(PopupInstalledPrograms, MF_STRING, ctl::ForceDeleteRegistryKey1, "Force Delete Registry Key");

    PopupMenu1 = CreatePopupMenu();
    AppendMenuA(PopupMenu1, MF_STRING, ctl::SavetoFile1, "Save Result to File...");
    AppendMenuA(PopupMenu1, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(PopupMenu1, MF_STRING, ctl::About1, "About...");
}

void TfMsWinInfo::FormCreate()
{
    const std::string caption = ApplicationTitle() + " - Release " + kReleaseDate;
    SetWindowTextA(window_, caption.c_str());
    selectPage(0);
}

void TfMsWinInfo::selectPage(int index)
{
    if (index < 0 || index >= kPageCount) return;
    TabCtrl_SetCurSel(PageControl1, index);
    activePage_ = index;
    for (int i = 0; i < kPageCount; ++i) ShowWindow(pages_[i], i == index ? SW_SHOW : SW_HIDE);
}

HMENU TfMsWinInfo::popupMenuOf(HWND list) const
{
    if (list == ListView_WindowsSTARTUP.handle()) return PopupMenuWindowsSTARTUP;
    if (list == ListView_AutoRun.handle()) return PopupAutoRun;
    if (list == ListView_RunningProcess.handle()) return PopupProcesses;
    if (list == ListView_InstalledPrograms.handle()) return PopupInstalledPrograms;
    return nullptr;
}

POINT TfMsWinInfo::OptionsMenuPosition() const
{
    POINT origin{0, 0};
    ClientToScreen(bOptions, &origin);
    RECT bounds;
    GetWindowRect(bOptions, &bounds);
    origin.y += bounds.bottom - bounds.top;
    return origin;
}

void TfMsWinInfo::runFillStep(ListPage& list, const std::function<ListRows()>& collect)
{
    if (!collect) return;
    list.clear();
    FillList(list, collect());
}

void TfMsWinInfo::FillAllPages()
{
    if (fillRunning_) return;
    FillScope scope(fillRunning_, fillCount_, window_);
    BusyCursor busy;
    TfSplash splash;
    splash.SetStatusText("Loading Information...Please Wait");
    UpdateWindow(splash.handle());

    runFillStep(ListView_WinInfo, collectors_.general);
    runFillStep(ListView_InstalledPrograms, collectors_.installedPrograms);
    runFillStep(ListView_AutoRun, collectors_.autoRun);
    runFillStep(ListView_DriveInfo, collectors_.drives);
    runFillStep(ListView_PrinterInfo, collectors_.printers);
    if (collectors_.startup) ListView_WindowsSTARTUP.clear();
    runFillStep(ListView_WindowsSTARTUP, collectors_.startup);
}

int TfMsWinInfo::ShowModal()
{
    modalResult_ = 0;
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    MSG msg;
    while (modalResult_ == 0 && IsWindow(window_)) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        if (!IsDialogMessageA(window_, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (IsWindow(window_)) ShowWindow(window_, SW_HIDE);
    return modalResult_ != 0 ? modalResult_ : IDCANCEL;
}

void TfMsWinInfo::bRefreshClick() { FillAllPages(); }

void TfMsWinInfo::bExitClick() { modalResult_ = IDCANCEL; }

void TfMsWinInfo::bOptionsClick()
{
    const POINT at = OptionsMenuPosition();
    TrackPopupMenu(PopupMenu1, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
}

void TfMsWinInfo::About1Click()
{
    // The About box comes with its own window; until then the item does nothing.
}

void TfMsWinInfo::FillProcesses()
{
    if (!collectors_.processes) return;
    BusyCursor busy;
    FillList(ListView_RunningProcess, collectors_.processes());
}

void TfMsWinInfo::Button1Click() { FillProcesses(); }

namespace {

// The selected row of List, or null after telling the user to select one.
const ListRow* selectedOrAsk(const ListPage& list)
{
    const ListRow* row = list.selectedRow();
    if (!row) MessageDlg("Please Select an Item !", MsgType::Error, MsgButtons::Ok);
    return row;
}

} // namespace

void TfMsWinInfo::InstalledProgramsUninstallProgramClick()
{
    const ListRow* row = selectedOrAsk(ListView_InstalledPrograms);
    if (!row) return;
    // Copies: the refill below replaces the rows.
    const std::string program = row->caption;
    const std::string command = row->sub2;
    if (MessageDlg("UNINSTALL " + program + " ?", MsgType::Confirmation, MsgButtons::YesNo) != IDYES) return;
    I_WinExecAndWait32(command, SW_SHOWNORMAL);
    FillAllPages();
}

void TfMsWinInfo::ForceDeleteRegistryKey1Click()
{
    const ListRow* row = selectedOrAsk(ListView_InstalledPrograms);
    if (!row) return;
    const std::string regKey = row->sub3;
    if (MessageDlg("Force Delete ?\r\nRegistry KEY: " + regKey, MsgType::Confirmation, MsgButtons::YesNo) != IDYES)
        return;
    if (ForceDeleteUninstallKey(regKey) == KeyDeletion::Failed)
        MessageDlg("ERROR Remove Registry !", MsgType::Error, MsgButtons::Ok);
    FillAllPages();
}

void TfMsWinInfo::AutoRunUninstallProgramClick()
{
    const ListRow* row = selectedOrAsk(ListView_AutoRun);
    if (!row) return;
    const ListRow entry = *row; // the refill below replaces the rows
    if (MessageDlg("REMOVE " + entry.caption + " ?", MsgType::Confirmation, MsgButtons::YesNo) != IDYES) return;
    if (RemoveAutoRunValue(entry.sub3, entry.sub2, entry.caption) == AutoRunRemoval::Failed)
        MessageDlg("ERROR Remove Registry !", MsgType::Error, MsgButtons::Ok);
    FillAllPages();
}

void TfMsWinInfo::RemovefromMemory1Click()
{
    const ListRow* row = selectedOrAsk(ListView_RunningProcess);
    if (!row) return;
    const std::string program = row->caption;
    if (MessageDlg("Remove " + program + " ?", MsgType::Confirmation, MsgButtons::YesNo) != IDYES) return;
    if (I_TerminateProcessByName(program)) FillAllPages();
    else MessageDlg("Error Remove " + program, MsgType::Error, MsgButtons::Ok);
}

void TfMsWinInfo::Properties1Click()
{
    const ListRow* row = selectedOrAsk(ListView_RunningProcess);
    if (!row) return;
    I_ShowFileProperties(window_, row->sub1);
}

void TfMsWinInfo::WindowsStartupUninstallProgramClick()
{
    const ListRow* row = selectedOrAsk(ListView_WindowsSTARTUP);
    if (!row) return;
    if (I_DeleteFile(StartupFilePath(row->caption), true, true)) FillAllPages();
}

void TfMsWinInfo::ShortCutProperties1Click()
{
    const ListRow* row = selectedOrAsk(ListView_WindowsSTARTUP);
    if (!row) return;
    // The sheet of the shortcut file itself, not of what it points to.
    I_ShowFileProperties(window_, StartupFilePath(row->caption));
}

void TfMsWinInfo::onCommand(int id)
{
    switch (id) {
    case ctl::bRefresh: bRefreshClick(); break;
    case ctl::bExit: bExitClick(); break;
    case ctl::bOptions: bOptionsClick(); break;
    case ctl::About1: About1Click(); break;
    case ctl::Button1: Button1Click(); break;
    case ctl::InstalledProgramsUninstallProgram: InstalledProgramsUninstallProgramClick(); break;
    case ctl::ForceDeleteRegistryKey1: ForceDeleteRegistryKey1Click(); break;
    case ctl::AutoRunUninstallProgram: AutoRunUninstallProgramClick(); break;
    case ctl::RemovefromMemory1: RemovefromMemory1Click(); break;
    case ctl::Properties1: Properties1Click(); break;
    case ctl::WindowsStartupUninstallProgram: WindowsStartupUninstallProgramClick(); break;
    case ctl::ShortCutProperties1: ShortCutProperties1Click(); break;
    default: break; // controls whose actions come later
    }
}

void TfMsWinInfo::onNotify(const NMHDR& header)
{
    if (header.hwndFrom == PageControl1 && header.code == TCN_SELCHANGE) {
        selectPage(TabCtrl_GetCurSel(PageControl1));
        return;
    }
    if (header.code != NM_DBLCLK) return;
    if (header.hwndFrom == ListView_InstalledPrograms.handle()) InstalledProgramsUninstallProgramClick();
    else if (header.hwndFrom == ListView_AutoRun.handle()) AutoRunUninstallProgramClick();
    else if (header.hwndFrom == ListView_RunningProcess.handle()) Properties1Click();
    else if (header.hwndFrom == ListView_WindowsSTARTUP.handle()) ShortCutProperties1Click();
}

void TfMsWinInfo::onContextMenu(HWND source, POINT screen)
{
    HMENU menu = popupMenuOf(source);
    if (!menu) return;
    if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: open at the selected row, or the list's corner.
        RECT bounds{};
        const int selected = ListView_GetNextItem(source, -1, LVNI_SELECTED);
        if (selected < 0 || !ListView_GetItemRect(source, selected, &bounds, LVIR_BOUNDS)) bounds = RECT{};
        screen = POINT{bounds.left, bounds.bottom};
        ClientToScreen(source, &screen);
    }
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
}

LRESULT TfMsWinInfo::onControlColor(UINT message, HDC dc, HWND control)
{
    const int id = GetDlgCtrlID(control);
    if (message == WM_CTLCOLOREDIT) {
        // Edits the user types into keep the ordinary window colours.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    if (id >= ctl::FirstPanel && id < ctl::FirstPanel + kPageCount) {
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(128, 128, 128));
        return reinterpret_cast<LRESULT>(panelBrush_);
    }
    SetBkMode(dc, TRANSPARENT);
    if (control == Label1 || control == Label2) SetTextColor(dc, RGB(255, 0, 0));
    else if (id >= ctl::StaticText1 && id < ctl::StaticText1 + 10) SetTextColor(dc, RGB(0, 0, 255));
    else SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT TfMsWinInfo::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // While a fill runs, pending clicks are dropped: nothing may start inside it.
        // Menu items, button clicks and link clicks all arrive with notification code 0.
        if (!fillRunning_ && HIWORD(wParam) == 0) onCommand(LOWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (fillRunning_ && header.code == NM_DBLCLK) return 0;
        onNotify(header);
        return 0;
    }
    case WM_CONTEXTMENU:
        if (!fillRunning_) onContextMenu(reinterpret_cast<HWND>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return onControlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        if (BusyCursor::active()) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        }
        if (GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) >= ctl::StaticText1 &&
            GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) < ctl::StaticText1 + 10) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        bExitClick();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT CALLBACK TfMsWinInfo::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TfMsWinInfo*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TfMsWinInfo*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    // No error may leave a window procedure: it goes to the application's error box.
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ShowApplicationError(error.what());
    } catch (...) {
        ShowApplicationError("Unexpected error");
    }
    return 0;
}

LRESULT CALLBACK TfMsWinInfo::pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        // Pages only hold controls; the main window handles what they report.
        return SendMessageA(GetParent(window), message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void I_ShowWinInfo() { ShowWinInfo(Collectors::Default()); }

void ShowWinInfo(Collectors collectors)
{
    TfMsWinInfo form(std::move(collectors));
    // The first fill runs before the window shows: an error in it is shown the
    // same way as during a Refresh, and the window still opens.
    try {
        form.FillAllPages();
    } catch (const std::exception& error) {
        ShowApplicationError(error.what());
    } catch (...) {
        ShowApplicationError("Unexpected error");
    }
    form.ShowModal();
}
