/*
 * Helpers the windows share: class registration, monitor areas and centring, window text and its
 * extent, and popup menus built from tables, whose handles pass into a menu bar's ownership.
 */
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

RECT MonitorAreaOf(HWND window)
{
    const HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                    : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoA(monitor, &info)) return info.rcMonitor;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

POINT CenteredOver(HWND owner, int width, int height)
{
    RECT area{};
    // With an owner whose rectangle cannot be read, the null passed selects the primary monitor;
    // without an owner, the active window's monitor is used. For example, an area from 0 to 1920
    // and a width of 400 give x = (1920 - 400) / 2 = 760.
    if (!owner || !GetWindowRect(owner, &area)) area = MonitorAreaOf(owner ? nullptr : GetActiveWindow());
    return POINT{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
}

std::string WindowText(HWND window)
{
    // One more than the length, for the terminating zero GetWindowTextA writes; the resize then
    // keeps only the characters it copied, so a shorter text leaves no zeros behind.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

SIZE TextExtentIn(HWND window, std::string_view text)
{
    const WindowDc dc(window);
    // The window's own font is selected into the device context so that the measurement uses it
    // rather than the default font.
    const SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32A(dc.get(), text.data(), static_cast<int>(text.size()), &extent);
    return extent;
}

UniqueMenu MakePopupMenu(std::span<const MenuItem> items)
{
    UniqueMenu menu(CreatePopupMenu());
    for (const MenuItem& item : items) {
        if (item.text)
            AppendMenuA(menu.get(),
                        MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) | (item.grayed ? MF_GRAYED : MF_ENABLED),
                        static_cast<UINT_PTR>(item.command), item.text);
        else
            AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    }
    return menu;
}

void AppendSubmenu(HMENU bar, UniqueMenu popup, const char* text)
{
    // The popup is released only when the bar took it; on failure the UniqueMenu still owns it and
    // destroys it.
    if (AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup.get()), text)) (void)popup.release();
}
