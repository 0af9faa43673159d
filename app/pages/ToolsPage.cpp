// The Tools page: scan buttons, "Excel Info" and ten links to the system's
// administration tools, each with its hint.
#include "app/pages/ToolsPage.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/Gui.h"
#include "platform/UiHandles.h"
#include "sysinfo/WinVersion.h"
#include "tools/ExcelAutomation.h"
#include "tools/ui/MessageDlg.h"
#include "tools/Regional.h"
#include "tools/ToolsCommands.h"
#include "tools/ui/Utils.h"

namespace {

// The text shown for one launcher link, and the hint shown over it.
struct ToolLink {
    const char* caption;
    const char* hint;
};

// Entry i becomes control StaticText1 + i, and a click on it runs launcher i, so this order must
// match the launcher indices.
const ToolLink kToolLinks[] = {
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
// Keeps the link table and the launcher count the same length, so no index runs past either.
static_assert(std::size(kToolLinks) == kLauncherCount, "one link per launcher");

// The link ids are contiguous. With the ten links, they run from StaticText1 to StaticText1 + 9.
bool isLinkId(int id) { return id >= ctl::StaticText1 && id < ctl::StaticText1 + kLauncherCount; }
bool isLink(HWND control) { return isLinkId(GetDlgCtrlID(control)); }

// A link text is reached with Tab like a button: Enter or Space clicks it, and
// a focus rectangle shows where the keyboard is.
LRESULT handleLinkMessage(HWND link, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // lParam points to the key message about to be handled, and it can be null. Asking for
        // Enter and Space keeps the dialog keyboard handling from using them up.
        if (lParam && (reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN ||
                       reinterpret_cast<const MSG*>(lParam)->wParam == VK_SPACE))
            return DLGC_WANTMESSAGE;
        return DefSubclassProc(link, message, wParam, lParam);
    case WM_KEYDOWN:
        // Enter or Space sends the parent the same WM_COMMAND with STN_CLICKED that a mouse click
        // gives through SS_NOTIFY, so onCommand handles both alike.
        if (wParam == VK_RETURN || wParam == VK_SPACE) {
            SendMessageA(GetParent(link), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(link), STN_CLICKED),
                         reinterpret_cast<LPARAM>(link));
            return 0;
        }
        break;
    case WM_SETFOCUS:
    // Repaints the whole link so that the focus rectangle is drawn or erased.
    case WM_KILLFOCUS: InvalidateRect(link, nullptr, TRUE); break;
    case WM_PAINT: {
        // The default paint goes first, so the focus rectangle is drawn over the text.
        const LRESULT result = DefSubclassProc(link, message, wParam, lParam);
        if (GetFocus() == link) {
            RECT bounds;
            GetClientRect(link, &bounds);
            // Narrows the rectangle to the text width plus one, so it surrounds the text rather
            // than the 200-unit-wide control. For example, a 90-pixel text gives a right edge of
            // 91.
            bounds.right = std::min<LONG>(bounds.right, TextExtentIn(link, WindowText(link)).cx + 1);
            const WindowDc dc(link);
            DrawFocusRect(dc.get(), &bounds);
        }
        return result;
    }
    default: break;
    }
    return DefSubclassProc(link, message, wParam, lParam);
}

LRESULT CALLBACK linkKeyboardProc(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    // Every message goes through RunShowingErrors, which returns the handler's result.
    return RunShowingErrors([&] { return handleLinkMessage(link, message, wParam, lParam); });
}

} // namespace

bool ScanFolderForLongFiles(const std::string& folder)
{
    // The result is returned after the box, so a caller learns the outcome as well as the user.
    const bool found = I_DirHasLongFileNames(ScanMask(folder), kLongFileLimit, true, true);
    if (found)
        MessageDlg(LongFileWarningText(kLongFileLimit, folder), MsgType::Warning, MsgButtons::Ok);
    else
        MessageDlg(FolderOkText(folder), MsgType::Information, MsgButtons::Ok);
    return found;
}

bool ScanFolderForFilesInUse(const std::string& folder)
{
    const bool found = I_DirHasFileInUse(ScanMask(folder), true, true);
    if (found)
        MessageDlg(FolderInUseText(folder), MsgType::Error, MsgButtons::Ok);
    else
        MessageDlg(FolderOkText(folder), MsgType::Information, MsgButtons::Ok);
    return found;
}

void ShowExcelInfo(const std::string& file)
{
    const ExcelVersionResult result = ReadExcelVersion(file);
    // On success the version is shown in a plain box. Otherwise an error box gives the error class
    // and message.
    if (result.ok)
        ShowPlainMessage(ExcelVersionText(file, result.version));
    else
        MessageDlg(ExcelErrorText(file, result.errorClass, result.errorMessage), MsgType::Error, MsgButtons::Ok);
}

bool RunLauncher(int index, bool wow64)
{
    const LaunchCommand command = LauncherCommand(index, wow64);
    // An empty program means nothing to run; nothing is started and false is returned.
    if (command.program.empty()) return false;
    return I_ExecuteFile(command.program, command.parameters, "", SW_SHOWNORMAL, false);
}

const PageEntry& ToolsPage::Entry()
{
    // There is no inventory, list or panel. Everything on this page comes from createControls.
    static const PageEntry entry{
        .caption = "Tools",
        .icon = IDI_TAB_TOOLS,
        .create = MakePage<ToolsPage>,
    };
    return entry;
}

void ToolsPage::createControls()
{
    // The handle is kept so that textColorOf can give this label red text.
    Label2 = addControl("STATIC", "Require RUN AS ADMINISTRATOR...", SS_LEFT, 16, 16, 300, 16, ctl::Label2,
                        host().boldFont());
    addControl("BUTTON", "Scan File in Use", WS_TABSTOP | BS_PUSHBUTTON, 16, 48, 137, 25, ctl::Button3);
    addControl("BUTTON", "Scan Long File", WS_TABSTOP | BS_PUSHBUTTON, 16, 80, 137, 25, ctl::Button2);
    addControl("BUTTON", "Excel Info", WS_TABSTOP | BS_PUSHBUTTON, 16, 112, 137, 25, ctl::Button6);
    // The hint window belongs to the main window and goes with it.
    HWND tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                   host().handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    // The show and hide delays come from the program's settings, in milliseconds.
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, ProgramFormatSettings().hintPauseMs);
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, ProgramFormatSettings().hintHidePauseMs);
    // Only the title is set here. chooseFolder sets the starting folder before each use.
    FolderDialog1.SetTitle("Browse for Folder");
    for (int i = 0; i < kLauncherCount; ++i) {
        // Lays the links out in columns of five. For example, i = 7 gives column 1 and row 2, at x
        // 420 and y 96.
        const int column = i / 5;
        const int row = i % 5;
        HWND link = addControl("STATIC", kToolLinks[i].caption, WS_TABSTOP | SS_LEFT | SS_NOTIFY | SS_NOPREFIX,
                               200 + column * 220, 48 + row * 24, 200, 16, ctl::StaticText1 + i, host().linkFont());
        // Every link gets the same keyboard subclass, with subclass id 0.
        SetWindowSubclass(link, linkKeyboardProc, 0, 0);
        TTTOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        // TTF_IDISHWND makes uId the link's handle. TTF_SUBCLASS lets the hint window watch the
        // link's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle();
        tool.uId = reinterpret_cast<UINT_PTR>(link);
        // The const_cast only fits the non-const field. The text lives in the static table, so the
        // pointer stays valid.
        tool.lpszText = const_cast<char*>(kToolLinks[i].hint);
        SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

bool ToolsPage::onCommand(int id)
{
    // Links are checked before the buttons, and the id is turned into a launcher index from 0.
    if (isLinkId(id)) {
        StaticTextClick(id - ctl::StaticText1);
        return true;
    }
    switch (id) {
    case ctl::Button2: Button2Click(); return true;
    case ctl::Button3: Button3Click(); return true;
    case ctl::Button6: Button6Click(); return true;
    default: return false;
    }
}

std::optional<COLORREF> ToolsPage::textColorOf(HWND control) const
{
    // Label2 is drawn red and the links blue; every other control gets the default colour.
    if (control == Label2) return RGB(255, 0, 0);
    if (isLink(control)) return RGB(0, 0, 255);
    return std::nullopt;
}

// Shows a hand over the links; the null result keeps the default cursor elsewhere.
HCURSOR ToolsPage::cursorOver(HWND control) const { return isLink(control) ? LoadCursor(nullptr, IDC_HAND) : nullptr; }

std::string ToolsPage::chooseFolder()
{
    // Each browse starts from kScanStartFolder again, not from the last folder chosen.
    FolderDialog1.SetDirectory(kScanStartFolder);
    // A cancel gives an empty string, which the callers treat as "do nothing".
    if (!FolderDialog1.Execute()) return {};
    return FolderDialog1.Directory();
}

void ToolsPage::Button2Click()
{
    const std::string folder = chooseFolder();
    if (folder.empty()) return;
    // The busy cursor is set after the dialog closes, so it covers only the scan.
    BusyCursor busy;
    ScanFolderForLongFiles(folder);
}

void ToolsPage::Button3Click()
{
    const std::string folder = chooseFolder();
    if (folder.empty()) return;
    BusyCursor busy;
    ScanFolderForFilesInUse(folder);
}

void ToolsPage::Button6Click()
{
    const std::optional<std::string> file = ChooseFileToOpen({
        .owner = ApplicationWindow(),
        .filter = "Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx",
        .flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY,
    });
    // No file, or an empty name, is treated as a cancel.
    if (!file || file->empty()) return;
    BusyCursor busy;
    ShowExcelInfo(*file);
}

// The index is the link's position in kToolLinks. The launch result is discarded, so a launcher
// that does not start shows no box.
void ToolsPage::StaticTextClick(int index)
{
    // Asked at each click: the 64-bit msconfig is reached differently from a 32-bit process.
    (void)RunLauncher(index, TOSInfo::IsWow64());
}
