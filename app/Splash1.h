// The small borderless window that stands on the screen while the pages fill.
#pragma once

#include <windows.h>

#include <string>

#include "platform/Gui.h"

class TfSplash {
public:
    TfSplash();
    TfSplash(const TfSplash&) = delete;
    TfSplash& operator=(const TfSplash&) = delete;
    ~TfSplash();

    HWND handle() const { return window_; }
    // Shows Text (when not empty) at once, then lets pending messages run once
    // so that the splash is painted before the long fill begins.
    void SetStatusText(const std::string& text);

private:
    HWND window_ = nullptr;
    HWND label_ = nullptr;
    Font font_{FW_BOLD};
};

// The splash while it exists, else null.
extern TfSplash* fSplash;
