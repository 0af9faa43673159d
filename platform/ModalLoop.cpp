/*
 * One message loop for modal windows, ending on the caller's condition, the window's destruction,
 * WM_QUIT or an error, plus a guard that disables a modal window's owner and re-enables it.
 */
#include "platform/ModalLoop.h"

void RunModalLoop(HWND window, const std::function<bool()>& done, const MessageFilter& filter)
{
    MSG msg;
    while (!done() && IsWindow(window)) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // GetMessageA returns -1 on failure; going round again would spin.
        if (got < 0) break;
        const bool handled = filter ? filter(msg) : IsDialogMessageA(window, &msg) != FALSE;
        if (!handled) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

OwnerDisabled::OwnerDisabled(HWND owner)
{
    if (owner && IsWindowEnabled(owner)) {
        owner_ = owner;
        EnableWindow(owner_, FALSE);
    }
}

void OwnerDisabled::restore()
{
    if (owner_) EnableWindow(owner_, TRUE);
    owner_ = nullptr;
}
