// The program's one modal message loop, for every window that keeps the user
// until it is done (main window, notepad, About box, input box).
#pragma once

#include <windows.h>

#include <functional>

// Handles a message before it is dispatched (shortcuts, dialog keys); true when it did.
using MessageFilter = std::function<bool(MSG&)>;

// Runs the messages of the thread until Done answers true or Window is gone.
// A WM_QUIT ends the loop and is posted again, so the loop outside sees it
// too. Without a filter, Window's dialog keys (Tab, Enter, Escape) are handled.
void RunModalLoop(HWND window, const std::function<bool()>& done, const MessageFilter& filter = {});

// Keeps a modal window's owner disabled while it lives. Give the owner back
// (restore) before the modal window hides, so that the owner is activated.
class [[nodiscard]] OwnerDisabled {
public:
    explicit OwnerDisabled(HWND owner);
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;
    ~OwnerDisabled() { restore(); }
    void restore();

private:
    HWND owner_ = nullptr; // null when it was disabled already, or after restore
};
