// The small borderless window that stands on the screen while the pages fill.
#pragma once

#include <windows.h>

#include <string>

#include "platform/Dpi.h"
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
    template <typename Form>
    friend LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void attach(HWND window) { window_.reset(window); }
    void dpiChanged(UINT dpi, const RECT& suggested);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Font and label for a screen of Dpi (also when the window moves to another screen).
    void layout(UINT dpi);

    UINT dpi_ = 0;
    UniqueFont font_;
    UniqueFormWindow window_;
    HWND label_ = nullptr;
};

// The splash while it exists, else null.
extern TfSplash* fSplash;
