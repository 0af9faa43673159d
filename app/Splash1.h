// The small borderless window that stands on the screen while the pages fill.
#pragma once

#include <windows.h>

#include <string>

#include "platform/Gui.h"
#include "platform/UiHandles.h"

class TfSplash {
public:
    TfSplash();
    TfSplash(const TfSplash&) = delete;
    TfSplash& operator=(const TfSplash&) = delete;
    ~TfSplash();

    HWND handle() const { return window_.get(); }
    // Shows Text (when not empty) at once, then lets pending messages run once
    // so that the splash is painted before the long fill begins.
    void SetStatusText(const std::string& text);

private:
    Font font_{FW_BOLD};
    UniqueWindow window_;
    HWND label_ = nullptr;
};

// The splash while it exists, else null.
extern TfSplash* fSplash;
