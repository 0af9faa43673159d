#include "app/Splash1.h"

#include <utility>

#include "app/ControlIds.h"
#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/Gui.h"
#include "tools/ui/FormWindow.h"

TfSplash* fSplash = nullptr;

namespace {

constexpr int kClientWidth = 320;
constexpr int kClientHeight = 34;

} // namespace

LRESULT TfSplash::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTLCOLORSTATIC) {
        // The label is transparent over the window's face.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcA(handle(), message, wParam, lParam);
}

void TfSplash::dpiChanged(UINT dpi, const RECT& suggested)
{
    layout(dpi);
    MoveToSuggestedRect(handle(), suggested);
}

TfSplash::TfSplash()
{
    RegisterWindowClass(WININFO_SPLASH_CLASS, FormWindowProc<TfSplash>, LoadCursor(nullptr, IDC_WAIT));
    // WM_NCCREATE hands the window to window_ (attach).
    CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WININFO_SPLASH_CLASS, "", WS_POPUP, 0, 0, kClientWidth,
                    kClientHeight, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    label_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, handle(),
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    // Laid out for the DPI of the screen it came up on, and centred there.
    const UINT dpi = WindowDpi(handle());
    layout(dpi);
    const int width = ScaleForDpi(kClientWidth, dpi);
    const int height = ScaleForDpi(kClientHeight, dpi);
    const POINT at = CenteredOver(nullptr, width, height);
    SetWindowPos(handle(), nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    fSplash = this;
    ShowWindow(handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(handle());
}

void TfSplash::layout(UINT dpi)
{
    if (dpi != dpi_) {
        UniqueFont font = ProgramFont(dpi, FW_BOLD);
        SendMessageA(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        font_ = std::move(font);
        dpi_ = dpi;
    }
    MoveWindow(label_, ScaleForDpi(58, dpi), ScaleForDpi(9, dpi), ScaleForDpi(kClientWidth - 58 - 4, dpi),
               ScaleForDpi(16, dpi), TRUE);
}

TfSplash::~TfSplash()
{
    if (fSplash == this) fSplash = nullptr;
}

void TfSplash::SetStatusText(const std::string& text)
{
    if (!text.empty()) {
        SetWindowTextA(label_, text.c_str());
        RedrawWindow(label_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    ProcessPendingMessages();
}
