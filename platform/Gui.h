// Small pieces every window of the program shares.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>

#include "platform/UiHandles.h"

// Registers a window class of this module with the dialog face colour; a class
// already registered stays as it is.
void RegisterWindowClass(const char* name, WNDPROC procedure, HCURSOR cursor = nullptr, HICON icon = nullptr,
                         HICON smallIcon = nullptr);

// The whole area of the monitor Window is on (most of it), or of the primary
// monitor without a window.
RECT MonitorAreaOf(HWND window);
// The top-left corner that centres a window of this size over Owner; without
// one, on the monitor of the thread's active window (the window the user opened
// it from), else on the primary monitor.
POINT CenteredOver(HWND owner, int width, int height);

// The object behind a window made with that object as its creation parameter:
// stored when the window is created (WM_NCCREATE), null before.
template <typename Form>
Form* FormOfWindow(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    return reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// A window's text, whole, however long.
std::string WindowText(HWND window);

// The size Text takes in Window's own font.
SIZE TextExtentIn(HWND window, std::string_view text);

// An item of a menu table, with its check mark and whether it is grayed; a null
// text is a separator.
struct MenuItem {
    const char* text;
    int command;
    bool checked = false;
    bool grayed = false;
};
inline constexpr MenuItem kMenuSeparator{nullptr, 0};

// A popup menu with Items in order.
UniqueMenu MakePopupMenu(std::span<const MenuItem> items);
// Appends Popup to the menu bar Bar under Text; the bar owns it from then on.
void AppendSubmenu(HMENU bar, UniqueMenu popup, const char* text);
