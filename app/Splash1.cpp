#include "app/Splash1.h"

#include "app/ControlIds.h"
#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/Gui.h"

TfSplash* fSplash = nullptr;

namespace {

constexpr int kClientWidth = 320;
constexpr int kClientHeight = 34;

LRESULT CALLBACK splashProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTLCOLORSTATIC) {
        // The label is transparent over the window's face.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

TfSplash::TfSplash()
{
    RegisterWindowClass(WININFO_SPLASH_CLASS, splashProc, LoadCursor(nullptr, IDC_WAIT));
    window_.reset(CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WININFO_SPLASH_CLASS, "", WS_POPUP, 0, 0,
                                  kClientWidth, kClientHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
    // Laid out for the DPI of the screen it came up on.
    const UINT dpi = WindowDpi(handle());
    if (dpi != SystemDpi()) font_ = Font(FW_BOLD, false, dpi);
    const int width = ScaleForDpi(kClientWidth, dpi);
    const int height = ScaleForDpi(kClientHeight, dpi);
    SetWindowPos(handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    label_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ScaleForDpi(58, dpi),
                             ScaleForDpi(9, dpi), ScaleForDpi(kClientWidth - 58 - 4, dpi), ScaleForDpi(16, dpi),
                             handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    fSplash = this;
    ShowWindow(handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(handle());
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
