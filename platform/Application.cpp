/*
 * Holds the program-wide title, the main window handle and the busy-cursor nesting count in
 * file-scope state. BusyCursor guards nest, so the hourglass stays while any guard lives and the
 * arrow returns only when the count reaches zero.
 */
#include "platform/Application.h"

const char* const kApplicationTitle = "Windows INFO @ Lumora";

namespace {
std::string& title()
{
    // Initialized on the first call rather than at static initialization.
    static std::string value = kApplicationTitle;
    return value;
}
HWND g_mainWindow = nullptr;
int g_busyDepth = 0;

void applyCursor() { SetCursor(LoadCursor(nullptr, g_busyDepth > 0 ? IDC_WAIT : IDC_ARROW)); }
} // namespace

const std::string& ApplicationTitle() { return title(); }

void SetApplicationTitle(std::string newTitle) { title() = std::move(newTitle); }

HWND ApplicationWindow() { return g_mainWindow; }

void SetApplicationWindow(HWND window) { g_mainWindow = window; }

BusyCursor::BusyCursor()
{
    ++g_busyDepth;
    applyCursor();
}

BusyCursor::~BusyCursor()
{
    --g_busyDepth;
    applyCursor();
}

bool BusyCursor::active() { return g_busyDepth > 0; }

bool ProcessPendingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit request is posted again, so the main loop still receives it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}
