#include "app/Splash1.h"

#include "app/ControlIds.h"
#include "platform/Application.h"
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
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kClientWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - kClientHeight) / 2;
    window_.reset(CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WININFO_SPLASH_CLASS, "", WS_POPUP, x, y,
                                  kClientWidth, kClientHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
    label_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 58, 9,
                             kClientWidth - 58 - 4, 16, handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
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
