// The Tools page: scan buttons, "Excel Info" and ten links to the system's
// administration tools, each with its hint.
#include "app/pages/ToolsPage.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "app/ControlIds.h"
#include "app/MsWinInfo.h"
#include "app/res/resource.h"
#include "tools/Regional.h"

namespace {

struct ToolLink {
    const char* caption;
    const char* hint;
};

const ToolLink kToolLinks[10] = {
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

bool isLink(HWND control)
{
    const int id = GetDlgCtrlID(control);
    return id >= ctl::StaticText1 && id < ctl::StaticText1 + 10;
}

// A link text is reached with Tab like a button: Enter or Space clicks it, and
// a focus rectangle shows where the keyboard is.
LRESULT CALLBACK linkKeyboardProc(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_GETDLGCODE:
        if (lParam && (reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN ||
                       reinterpret_cast<const MSG*>(lParam)->wParam == VK_SPACE))
            return DLGC_WANTMESSAGE;
        return DefSubclassProc(link, message, wParam, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) {
            SendMessageA(GetParent(link), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(link), STN_CLICKED),
                         reinterpret_cast<LPARAM>(link));
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(link, nullptr, TRUE);
        break;
    case WM_PAINT: {
        const LRESULT result = DefSubclassProc(link, message, wParam, lParam);
        if (GetFocus() == link) {
            RECT bounds;
            GetClientRect(link, &bounds);
            std::string text(static_cast<size_t>(GetWindowTextLengthA(link)) + 1, '\0');
            text.resize(static_cast<size_t>(GetWindowTextA(link, text.data(), static_cast<int>(text.size()))));
            HDC dc = GetDC(link);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(link, WM_GETFONT, 0, 0)));
            SIZE extent{};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            SelectObject(dc, old);
            bounds.right = std::min<LONG>(bounds.right, extent.cx + 1);
            DrawFocusRect(dc, &bounds);
            ReleaseDC(link, dc);
        }
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(link, message, wParam, lParam);
}

} // namespace

const PageEntry& ToolsPage::Entry()
{
    static const PageEntry entry{
        .caption = "Tools",
        .icon = IDI_TAB_TOOLS,
        .create = MakePage<ToolsPage>,
    };
    return entry;
}

void ToolsPage::createControls()
{
    Label2 = addControl("STATIC", "Require RUN AS ADMINISTRATOR...", SS_LEFT, 16, 16, 300, 16, ctl::Label2,
                        form().boldFont());
    addControl("BUTTON", "Scan File in Use", WS_TABSTOP | BS_PUSHBUTTON, 16, 48, 137, 25, ctl::Button3);
    addControl("BUTTON", "Scan Long File", WS_TABSTOP | BS_PUSHBUTTON, 16, 80, 137, 25, ctl::Button2);
    addControl("BUTTON", "Excel Info", WS_TABSTOP | BS_PUSHBUTTON, 16, 112, 137, 25, ctl::Button6);
    // The hint window belongs to the main window and goes with it.
    HWND tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                   form().handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, ProgramFormatSettings().hintPauseMs);
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, ProgramFormatSettings().hintHidePauseMs);
    for (int i = 0; i < 10; ++i) {
        const int column = i / 5;
        const int row = i % 5;
        HWND link = addControl("STATIC", kToolLinks[i].caption, WS_TABSTOP | SS_LEFT | SS_NOTIFY | SS_NOPREFIX,
                               200 + column * 220, 48 + row * 24, 200, 16, ctl::StaticText1 + i, form().linkFont());
        SetWindowSubclass(link, linkKeyboardProc, 0, 0);
        TTTOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle();
        tool.uId = reinterpret_cast<UINT_PTR>(link);
        tool.lpszText = const_cast<char*>(kToolLinks[i].hint);
        SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

bool ToolsPage::onCommand(int id)
{
    using Handler = void (ToolsPage::*)();
    static constexpr Handler kLinkHandlers[10] = {
        &ToolsPage::StaticText1Click, &ToolsPage::StaticText2Click, &ToolsPage::StaticText3Click,
        &ToolsPage::StaticText4Click, &ToolsPage::StaticText5Click, &ToolsPage::StaticText6Click,
        &ToolsPage::StaticText7Click, &ToolsPage::StaticText8Click, &ToolsPage::StaticText9Click,
        &ToolsPage::StaticText10Click,
    };
    if (id >= ctl::StaticText1 && id < ctl::StaticText1 + 10) {
        (this->*kLinkHandlers[id - ctl::StaticText1])();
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
    if (control == Label2) return RGB(255, 0, 0);
    if (isLink(control)) return RGB(0, 0, 255);
    return std::nullopt;
}

HCURSOR ToolsPage::cursorOver(HWND control) const { return isLink(control) ? LoadCursor(nullptr, IDC_HAND) : nullptr; }

void ToolsPage::Button2Click() { actions_.Button2Click(); }
void ToolsPage::Button3Click() { actions_.Button3Click(); }
void ToolsPage::Button6Click() { actions_.Button6Click(); }
void ToolsPage::StaticText1Click() { actions_.StaticTextClick(0); }
void ToolsPage::StaticText2Click() { actions_.StaticTextClick(1); }
void ToolsPage::StaticText3Click() { actions_.StaticTextClick(2); }
void ToolsPage::StaticText4Click() { actions_.StaticTextClick(3); }
void ToolsPage::StaticText5Click() { actions_.StaticTextClick(4); }
void ToolsPage::StaticText6Click() { actions_.StaticTextClick(5); }
void ToolsPage::StaticText7Click() { actions_.StaticTextClick(6); }
void ToolsPage::StaticText8Click() { actions_.StaticTextClick(7); }
void ToolsPage::StaticText9Click() { actions_.StaticTextClick(8); }
void ToolsPage::StaticText10Click() { actions_.StaticTextClick(9); }
