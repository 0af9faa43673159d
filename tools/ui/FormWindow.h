// The window procedure of the program's own windows, one way for all of them.
#pragma once

#include <windows.h>

#include "platform/Dpi.h"
#include "platform/Gui.h"
#include "tools/ui/MessageDlg.h"

// Register this as the class's procedure and create the window with its object
// (Form) as the creation parameter. From WM_NCCREATE on, the object gets its
// window's handle (attach), each DPI change as the new DPI and the rectangle
// Windows suggests for the window there (dpiChanged), and every other message
// (handleMessage). No error leaves: the application's error box shows it.
// Forms declare it a friend to keep those three to themselves.
template <typename Form>
LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The layout DPI (SetLayoutDpi) goes with the window, also after the window
    // was cut off from its object.
    if (message == WM_NCDESTROY) ForgetLayoutDpi(window);
    Form* form = FormOfWindow<Form>(window, message, lParam);
    if (!form) return DefWindowProcA(window, message, wParam, lParam);
    return RunShowingErrors([&]() -> LRESULT {
        switch (message) {
        case WM_NCCREATE: form->attach(window); break;
        case WM_DPICHANGED: form->dpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
        default: break;
        }
        return form->handleMessage(message, wParam, lParam);
    });
}
