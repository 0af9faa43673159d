#include "platform/Gui.h"

#include "platform/Dpi.h"

void RegisterWindowClass(const char* name, WNDPROC procedure, HCURSOR cursor, HICON icon, HICON smallIcon)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = name;
    RegisterClassExA(&wc); // fails harmlessly when the class exists
}

Font::Font(int weight, bool underline, UINT dpi)
{
    font_ = FontForDpi("MS Sans Serif", 8, dpi ? dpi : SystemDpi(), weight, underline).release();
}

Font::~Font()
{
    if (font_) DeleteObject(font_);
}

POINT CenteredOver(HWND owner, int width, int height)
{
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner) GetWindowRect(owner, &area);
    return POINT{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
}
